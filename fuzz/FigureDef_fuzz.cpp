// Reads every child of a document as a game figure and asks it everything the
// card asks. Any input must give figures or a clear error, never a crash.
#include "core/Exception.h"
#include "foundation/config.h"
#include "foundation/tavXMLTree.h"
#include "game/FigureDef_BR.h"
#include "tests/support/FigureQuestions.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace diradev;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks the stat type, so every recalculation rule runs.
    GetConfig()->SetStatType(static_cast<uint8_t>(data[0] % 5));
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        auto tree = TtavXMLTree::CreateFromText(text);
        TtavXMLNode* root = tree->FirstChild();
        if (!root)
            return 0;
        for (size_t i = 0; i < root->ChildCount() && i < 64; ++i) {
            try {
                RefPtr<IFigure> f = TFigureBR::CreateFromElement(root->Child(i));
                test::AskEveryQuestion(*f);
                RefPtr<IFigure> copy = f->Clone(nullptr);
                copy->SetStartClick(f->GetClickCount() / 2);
                try {
                    f->Merge(copy);
                } catch (const Exception&) {
                }
            } catch (const Exception&) {
            }
        }
    } catch (const Exception&) {
    }
    return 0;
}
