// diradev-tool layout NUMBER [--wide] [--data FILE]: every visible control of
// the stat card of one figure as JSON: its name, class, bounds in client
// coordinates, caption, hint, font and colours. It is what the card shows,
// measured, so that overlaps and clipped texts can be found without a picture.
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Graphics.h"
#include "platform/gui/StdCtrls.h"
#include "tools/diradev-tool/CardSession.h"
#include "tools/diradev-tool/GameArgs.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace diradev::tool {
namespace {

using nlohmann::ordered_json;

std::string ColourName(TColor colour) {
    return ControlColor(colour).name(QColor::HexRgb).toUpper().toStdString();
}

const char* ClassOf(const TControl& control) {
    if (dynamic_cast<const TImage*>(&control))
        return "TImage";
    if (dynamic_cast<const TLabel*>(&control))
        return "TLabel";
    if (dynamic_cast<const TSpeedButton*>(&control))
        return "TSpeedButton";
    if (dynamic_cast<const TPaintBox*>(&control))
        return "TPaintBox";
    return "TControl";
}

ordered_json FontOf(const TFont& font) {
    ordered_json style = ordered_json::array();
    if (font.Style() & fsBold)
        style.push_back("bold");
    if (font.Style() & fsItalic)
        style.push_back("italic");
    if (font.Style() & fsUnderline)
        style.push_back("underline");
    if (font.Style() & fsStrikeOut)
        style.push_back("strikeout");
    return {{"name", Utf8(font.Name())},
            {"height", font.Height()},
            {"style", style},
            {"colour", ColourName(font.Color())}};
}

// Whether the control puts anything on the card: an image without a picture
// and a transparent label without a visible character leave it as it is.
bool Draws(const TControl& c) {
    if (const auto* image = dynamic_cast<const TImage*>(&c))
        return !image->Picture().Empty();
    if (const auto* label = dynamic_cast<const TLabel*>(&c)) {
        if (!label->Transparent())
            return true;
        for (unsigned char ch : label->Caption())
            if (ch > ' ')
                return true;
        return false;
    }
    return true;
}

ordered_json Describe(const TControl& c) {
    ordered_json j;
    j["name"] = Utf8(c.Name());
    j["class"] = ClassOf(c);
    j["left"] = c.Left();
    j["top"] = c.Top();
    j["width"] = c.Width();
    j["height"] = c.Height();
    j["draws"] = Draws(c);
    if (const auto* label = dynamic_cast<const TLabel*>(&c)) {
        j["caption"] = Utf8(label->Caption());
        j["transparent"] = label->Transparent();
    } else if (const auto* button = dynamic_cast<const TSpeedButton*>(&c)) {
        j["caption"] = Utf8(button->Caption());
        j["down"] = button->Down();
    } else if (const auto* image = dynamic_cast<const TImage*>(&c)) {
        const QRect drawn = image->DestRect();
        j["picture"] = {{"width", image->Picture().Width()},
                        {"height", image->Picture().Height()},
                        {"drawn", {drawn.x(), drawn.y(), drawn.width(), drawn.height()}},
                        {"stretch", image->Stretch()}};
    }
    j["hint"] = Utf8(c.Hint());
    j["showHint"] = c.ShowHint();
    j["tag"] = c.Tag();
    j["font"] = FontOf(c.Font());
    j["colour"] = ColourName(c.Color());
    return j;
}

int Layout(const ToolArgs& args) {
    std::vector<std::string> flags;
    ToolArgs rest = TakeFlags(args, {"--wide"}, flags);
    if (CountPositionals(rest) != 1)
        throw UsageError{"one NUMBER expected"};

    CardSession session(false);
    rest = StartGameFromArgs(rest);
    RefPtr<IFigure> figure = CardSession::Figure(rest[0]);
    TformFigureStats& card = session.Card();
    // Laid out as the render tool lays it out; nothing needs painting.
    card.Widget()->setUpdatesEnabled(false);
    card.Show();
    const bool wide = Has(flags, "--wide");
    if (wide)
        card.SetWideLayout(true);
    card.ShowFigure(figure, true);
    session.Settle();

    ordered_json out;
    out["figure"] = Utf8(figure->GetNumber());
    out["shown"] = card.ShownFigure() ? Utf8(card.ShownFigure()->GetNumber()) : "";
    out["caption"] = Utf8(card.Caption());
    out["wide"] = wide;
    out["client"] = {{"width", card.ClientWidth()}, {"height", card.ClientHeight()}};
    ordered_json controls = ordered_json::array();
    for (int i = 0; i < card.ControlCount(); ++i) {
        const TControl& c = *card.Controls(i);
        if (c.Visible())
            controls.push_back(Describe(c));
    }
    out["controls"] = ordered_json::array();
    // One control a line: the dump is read by people as much as by programs.
    std::string text = out.dump(1);
    std::string lines;
    for (size_t i = 0; i < controls.size(); ++i)
        lines += (i ? ",\n  " : "\n  ") + controls[i].dump();
    text.replace(text.rfind("[]"), 2, "[" + lines + "\n ]");
    text += "\n";
    std::fwrite(text.data(), 1, text.size(), stdout);
    EndProcessNow(0);
    return 0;
}

} // namespace

DIRADEV_TOOL_COMMAND(layout, "layout", "NUMBER [--wide] [--data FILE]", Layout);

} // namespace diradev::tool
