/*
 * Collects the host's open documents, skips those with nothing checked out and hands the rest to
 * CheckIn, after one question that covers them all.
 */
#include "ui/client/KelOClientCloseSession.h"

#include <vector>

#include "common/VyTranslations.h"
#include "commonZi/KelDocument.h"
#include "commonZi/ZiDocument.h"
#include "ui/client/ZelDocumentOperations.h"
#include "ui/toolkit/VyMessageBoxes.h"

namespace client_close_session
{

constexpr int kQuestionIcon = 1;
constexpr int kAnswerYes = 1;

} // namespace client_close_session

KelOClientCloseSession::KelOClientCloseSession(bool notifyOnDone) : KelOrden(kClientCloseSession, notifyOnDone) {}

void KelOClientCloseSession::Ejecutar()
{
    std::vector<ZiDocument> open;
    GetOpenDocuments(open);
    bool asked = false;
    for (const ZiDocument& each : open) {
        KelDocument document(each);
        if (document.CountCheckedOutEis() == 0)
            continue;
        // Asking here rather than before the loop means no question when nothing is checked out;
        // with counts 0, 2, 3 it appears at the second document and the third follows unasked.
        if (!asked) {
            asked = true;
            const std::wstring question = Translate(L"The client is closing.\nDo you want to check in all document?");
            if (AskYesNo(client_close_session::kQuestionIcon, "Zel", juce::String(question.c_str()))
                != client_close_session::kAnswerYes)
                return;
        }
        // Reached only after a Yes, since any other answer has already left the method with
        // nothing checked in.
        CheckIn(document, false, true, true);
    }
}
