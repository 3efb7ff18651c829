#include "card/PictureShow.h"

#include "card/PictureCache.h"
#include "card/PictureNames.h"
#include "game/FigureDef.h"
#include "platform/Files.h"
#include "platform/gui/ExtCtrls.h"
#include "platform/gui/Pictures.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <set>
#include <system_error>

namespace diradev {

namespace {

void Hide(TImage& image) {
    if (image.Visible())
        image.Hide();
}

bool Put(TImage& image, const TLoadedJpeg& loaded) {
    // The copy's pixels are made before the image changes; they then belong
    // to the image, and go when it is given another picture.
    loaded.Picture.Image();
    if (!image.Stretch())
        image.SetBounds(image.Left(), image.Top(), loaded.Picture.Width(), loaded.Picture.Height());
    image.Picture().Assign(loaded.Picture);
    image.Show();
    image.SetVisible(loaded.Ok);
    return loaded.Ok;
}

// Files (by full path) whose fault has been told already: a card shows the
// same figure again and again, and one line per file says all there is to say.
std::set<std::string>& ToldFaults() {
    static std::set<std::string> told;
    return told;
}

// The picture from the folder, shrunk to its place on the card; false, with
// one line on standard error for the file, when it cannot be shown.
bool ShowFolderPicture(TImage& image, const std::string& path) {
    QImage picture;
    try {
        picture = DecodeJpegImageToFit(ReadFile(path, FolderPictureLimit), FigurePictureSide,
                                       FigurePictureSide);
    } catch (const std::exception& error) {
        std::error_code ec;
        const std::filesystem::path where = std::filesystem::absolute(path, ec);
        if (ToldFaults().insert(ec ? path : where.string()).second)
            std::fprintf(stderr, "%s: %s; the built-in picture is shown instead\n", path.c_str(),
                         error.what());
        return false;
    }
    image.SetAutoSize(true);
    // A plain picture, as a JPEG is: no colour of it becomes transparent.
    image.Picture().Assign(picture);
    return true;
}

} // namespace

bool ShowJpegResource(TImage& image, const std::string& name) {
    if (name.empty()) {
        Hide(image);
        return true;
    }
    return Put(image, LoadJpegResource(name));
}

bool ShowBitmapResource(TImage& image, const std::string& name) {
    if (name.empty()) {
        Hide(image);
        return true;
    }
    TLoadedPicture loaded = LoadBitmapResource(name);
    // In layout pixels: a picture for a high-density screen has more.
    const QSize size = loaded.Image.deviceIndependentSize().toSize();
    if (!image.Stretch())
        image.SetBounds(image.Left(), image.Top(), size.width(), size.height());
    image.Picture().AssignBitmap(loaded.Image);
    image.Show();
    image.SetVisible(loaded.Ok);
    return loaded.Ok;
}

void ShowFigurePicture(TImage& image, const RefPtr<IFigure>& figure) {
    const std::string number = figure->GetNumber();
    if (auto path = FolderPicturePath(number)) {
        std::error_code ec;
        if (std::filesystem::symlink_status(*path, ec).type() !=
                std::filesystem::file_type::not_found &&
            ShowFolderPicture(image, path->string()))
            return;
    }
    // With a sculpt behind it, the figure's own picture may be missing: the
    // figures of one sculpt share its picture.
    const std::string sculpt = figure->GetSculpt();
    const TPictureMiss miss = sculpt.empty() ? TPictureMiss::Fault : TPictureMiss::Expected;
    TLoadedJpeg own = LoadJpegResource(FigurePictureName(number), miss);
    // The sculpt's picture replaces the fall-back at once, so the fall-back's
    // pixels are never made for it.
    if (!own.Ok && !sculpt.empty())
        ShowJpegResource(image, FigurePictureName(sculpt));
    else
        Put(image, own);
}

} // namespace diradev
