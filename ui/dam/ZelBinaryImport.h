#pragma once
// How files enter the asset store: the import request and the list of binary file types.

#include <string>
#include <vector>

#include "ui/dam/ZelBinaryFileType.h"

/**
    The process-wide list of binary file types, in the server's order. The first call marks the list
    as loaded and asks the server (SCGetFileTypes); later calls return it as it is, also when that
    first request failed (the list then stays empty for the life of the process). Message thread.
*/
const std::vector<ZelBinaryFileType>& GetBinaryFileTypes();

/**
    Sends one asset record to the asset store (SCImportBinaries) and returns the asset's id, 0 on
    failure. An asset id of 0 imports a new asset. The editable file goes at field 3 and, unless the
    exchange file is the editable one, the exchange file at field 9; a non-empty path whose file is
    missing returns 0 without contacting the server. Two preview images (200 x 200 and 500 x 500)
    are made from the exchange file (the editable one when they are the same) and sent along; they
    are deleted once the command has run. A failure to make them only leaves them out. Transaction
    type 1 sets a transaction without id, 2 and 3 with `transactionId`, 0 none. The answer's update
    group is applied. Errors are reported by the server call. Message thread.
*/
int ImportBinary(int assetId, const std::wstring& name, const std::wstring& editablePath, int fileTypeId,
                 int stageId, const std::wstring& exchangePath, bool checkIn, bool exchangeIsEditable,
                 bool requestFlag, int transactionType, int transactionId);

/**
    Imports one local file as an asset named after the file name without its extension: the file is
    the exchange file, and also the editable one when `useAsEditable` is set. Sent as a check-in
    without the request flag. Returns the asset's id, 0 on failure.
*/
int ImportFileAsBinary(const std::wstring& fileName, const std::wstring& filePath, int fileTypeId, int stageId,
                       bool useAsEditable, int assetId, int transactionType, int transactionId);
