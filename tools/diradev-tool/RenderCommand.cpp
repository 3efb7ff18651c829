// diradev-tool render NUMBER OUT.png [--wide] [--frame] [--scale N]
// [--data FILE]: the stat card of one figure as a PNG, drawn without a
// display; with --scale 2 as a screen of device pixel ratio 2 shows it, in
// twice the pixels.
#include "platform/gui/FormSnapshot.h"
#include "tools/diradev-tool/CardSession.h"
#include "tools/diradev-tool/GameArgs.h"

#include <cstdio>

namespace diradev::tool {
namespace {

int Render(const ToolArgs& args) {
    std::vector<std::string> flags;
    ToolArgs rest = TakeFlags(args, {"--wide", "--frame"}, flags);
    int scale = 1;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != "--scale")
            continue;
        if (i + 1 >= rest.size() || (rest[i + 1] != "1" && rest[i + 1] != "2"))
            throw UsageError{"--scale takes 1 or 2"};
        scale = rest[i + 1][0] - '0';
        rest.erase(rest.begin() + static_cast<long>(i), rest.begin() + static_cast<long>(i) + 2);
        break;
    }
    if (CountPositionals(rest) != 2)
        throw UsageError{"NUMBER and OUT.png expected"};

    CardSession session(false, scale);
    rest = StartGameFromArgs(rest);
    RefPtr<IFigure> figure = CardSession::Figure(rest[0]);
    TformFigureStats& card = session.Card();
    // The card is drawn only into the picture: its window is never painted,
    // so no window contents of its size are kept beside the picture.
    card.Widget()->setUpdatesEnabled(false);
    card.Show();
    if (Has(flags, "--wide"))
        card.SetWideLayout(true);
    card.ShowFigure(figure, true);
    session.Settle();
    card.Widget()->setUpdatesEnabled(true);
    const QImage picture = Has(flags, "--frame") ? GrabFramedWindow(card) : GrabClientArea(card);
    SavePng(picture, rest[1]);
    std::printf("%s: %d x %d\n", rest[1].c_str(), picture.width(), picture.height());
    EndProcessNow(0);
    return 0;
}

} // namespace

DIRADEV_TOOL_COMMAND(render, "render",
                     "NUMBER OUT.png [--wide] [--frame] [--scale 1|2] [--data FILE]", Render);

} // namespace diradev::tool
