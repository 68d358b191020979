#pragma once
// Command 293 as the engine runs it.

#include <cstdint>
#include <vector>

#include "ZelIDEngine/Commands/SoapCommandEng.h"
#include "soap/Commands/SCApplyPasteDocBoxes.h"

/**
    Pastes frames of a source document into a page document.
    The received request is read through SCApplyPasteDocBoxes; the response is written through it.

    `Execute` fetches the source document (second fetcher) and the target pages (first fetcher),
    pastes the frames of the source pages onto the target beginning at the first listed page and
    checks the target in; the source is closed. Failures are VySoapException (36): "Invalid data"
    when the source's page count differs from the request's entries or no target page is listed.
    When the paste or the check-in fails, the EIs the server registered for the pasted boxes are
    deleted again (command 57) and the target is given back.
*/
class SCApplyPasteDocBoxesEng final : public SCApplyPasteDocBoxes, public SoapCommandEng
{
public:
  /// Borrows `request`.
  explicit SCApplyPasteDocBoxesEng(vys__CRequest* request);

  void Execute() override;

private:
  /// Deletes the EIs of the ids on the server; a refusal is logged. Never throws.
  static void UnregisterPastedBoxes(const std::vector<std::int32_t>& eiIds) noexcept;
};
