#include "card/PictureShow.h"

#include "card/PictureCache.h"
#include "card/PictureNames.h"
#include "game/FigureDef.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Pictures.h"

#include <filesystem>
#include <system_error>

namespace diradev {

namespace {

bool Show(TImage& image, const std::string& name, bool bitmap,
          TPictureMiss miss = TPictureMiss::Fault) {
    if (name.empty()) {
        if (image.Visible())
            image.Hide();
        return true;
    }
    TLoadedPicture loaded = bitmap ? LoadBitmapResource(name, miss) : LoadJpegResource(name, miss);
    if (!image.Stretch())
        image.SetBounds(image.Left(), image.Top(), loaded.Image.width(), loaded.Image.height());
    if (bitmap)
        image.Picture().AssignBitmap(loaded.Image);
    else
        image.Picture().Assign(loaded.Image);
    image.Show();
    image.SetVisible(loaded.Ok);
    return loaded.Ok;
}

} // namespace

bool ShowJpegResource(TImage& image, const std::string& name) {
    return Show(image, name, false);
}

bool ShowBitmapResource(TImage& image, const std::string& name) {
    return Show(image, name, true);
}

void ShowFigurePicture(TImage& image, const RefPtr<IFigure>& figure) {
    const std::string number = figure->GetNumber();
    if (auto path = FolderPicturePath(number)) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(*path, ec)) {
            TJpegImage jpeg;
            jpeg.LoadFromFile(path->string());
            image.SetAutoSize(true);
            image.Picture().Assign(jpeg.Image());
            return;
        }
    }
    // With a sculpt behind it, the figure's own picture may be missing: the
    // figures of one sculpt share its picture.
    const std::string sculpt = figure->GetSculpt();
    const TPictureMiss miss = sculpt.empty() ? TPictureMiss::Fault : TPictureMiss::Expected;
    if (!Show(image, FigurePictureName(number), false, miss) && !sculpt.empty())
        ShowJpegResource(image, FigurePictureName(sculpt));
}

} // namespace diradev
