#include "commonZi/ContentManager/CVyKelXMLGenerator.h"

#include "host/tables/ITableModel.h"

using namespace XERCES_CPP_NAMESPACE;

void CVyKelXMLGenerator::WriteTableAnchor(DOMElement*, hs::ITextModel*, hs::int32) {}

void CVyKelXMLGenerator::WriteTable(DOMElement*, const hs::InterfacePtr<hs::ITableModel>&) {}

void CVyKelXMLGenerator::WriteGraphicCell(DOMElement*, const hs::InterfacePtr<hs::ITableModel>&, const hs::GridAddress&) {}
