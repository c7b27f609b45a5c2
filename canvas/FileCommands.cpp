// Opening and saving pictures by the extension of their path.
#include "canvas/FileCommands.h"

#include "canvas/PictureFiles.h"
#include "fileio/NativeFile.h"
#include "fileio/PsdLayers.h"
#include "fileio/WpbFile.h"

namespace pv {
namespace {

// The message for a path whose kind no case handles; both opening and saving use it.
std::string Unsupported(const std::filesystem::path &path) { return path.string() + " は未対応の形式です"; }

std::string OpenFailed(const std::filesystem::path &path, int code)
{
    return path.string() + "\rのｵｰﾌﾟﾝに失敗しました!  (err=" + std::to_string(code) + ")";
}

} // namespace

// The kind comes from the caller and is not worked out again from the path. Each case returns
// whether the picture opened, and an empty problem on success. On failure the problem carries the
// reader's error code.
OpenReport OpenPictureFile(const std::filesystem::path &path, FileClass kind, TPaper &paper, TFlowImage &image,
                           const TStroke &pen)
{
    switch (kind) {
    case FileClass::Native: {
        // The file brings its own events, or none; what the new paper began to record goes.
        paper.Events().Reset();
        // The native reader also gets the pen, and a code of 0 is its only success.
        const int code = fileio::ReadNativeFile(path, paper, image, pen);
        return {code == 0, code == 0 ? std::string() : OpenFailed(path, code)};
    }
    case FileClass::OldLayered: {
        const int code = fileio::ReadWpbFile(path, paper, image);
        if (code != 0)
            return {false, OpenFailed(path, code)};
        // The older program's recording cannot be continued; the picture opens without one.
        paper.Messages().Warning("pV1.1 のｲﾍﾞﾝﾄに追記することは出来ません!\rｲﾍﾞﾝﾄﾃﾞｰﾀは無視されます...");
        return {true, {}};
    }
    case FileClass::Bmp:
    case FileClass::Jpeg:
    case FileClass::Png: {
        // The common formats are first decoded to an image with its dpi, and a null image means
        // the read failed with read.code.
        const PictureRead read = ReadPictureFile(path, kind);
        if (!read.image)
            return {false, OpenFailed(path, read.code)};
        // The paper is built from the decoded image at the file's dpi. A false from
        // InitPaperFromImage is reported with the PIXKIT_NO_MEMORY code.
        const bool made = paper.InitPaperFromImage(path.string(), image, *read.image, read.dpi, nullptr, {});
        return {made, made ? std::string() : OpenFailed(path, PIXKIT_NO_MEMORY)};
    }
    case FileClass::Psd: {
        const int code = fileio::ImportPsd(path, paper, image);
        return {code == 0, code == 0 ? std::string() : OpenFailed(path, code)};
    }
    default: return {false, Unsupported(path)};
    }
}

// Unlike opening, the kind here comes from the path's extension through ExtensionClass. Each case
// fills the report itself.
SaveReport SaveByExtension(TPaper &paper, const std::filesystem::path &path, const JpegAsk &askJpeg, int psdSaveVersion)
{
    const FileClass kind = ExtensionClass(path);
    // For every kind but the native one (even refused or unknown ones), the composite is rebuilt
    // with RecomposeAll(false) before writing. The grid is then drawn again at the end under the
    // same test.
    if (kind != FileClass::Native)
        paper.RecomposeAll(false);
    SaveReport report;
    // Only the BMP and PNG writers take the paper's resolution; JPEG gets only the chosen options.
    const int32_t dpi = paper.resolution;
    switch (kind) {
    // The older layered format is refused, so saved stays false.
    case FileClass::OldLayered: report.text = "この形式での保存はｻﾎﾟｰﾄしていません!"; break;
    case FileClass::Native: {
        // The writer says itself what could not be written.
        report.saved = fileio::WriteNativeFile(path, paper, fileio::SaveFlags(paper));
        // On failure the text stays empty, leaving the message to the caller.
        if (report.saved)
            report.text = path.string() + " として保存しました";
        break;
    }
    case FileClass::Bmp:
        report.saved = WriteBmpPicture(paper.Composite(), path, dpi) == PIXKIT_OK;
        if (report.saved)
            report.text = "画像をﾋﾞｯﾄﾏｯﾌﾟで保存しました";
        break;
    case FileClass::Jpeg:
        // askJpeg is called only for JPEG. When it gives nothing, cancelled is set, saved stays
        // false and the text stays empty.
        if (const std::optional<PixkitJpegOptions> options = askJpeg()) {
            report.saved = WriteJpegPicture(paper.Composite(), path, *options) == PIXKIT_OK;
            if (report.saved)
                report.text = "画像をJPEGで保存しました";
        } else {
            report.cancelled = true;
        }
        break;
    case FileClass::Psd: {
        const int code = fileio::ExportPsd(path, paper, psdSaveVersion, true);
        report.saved = code == fileio::psd::kOk;
        // The PSD case sets a text for both outcomes, with the exporter's code on failure.
        report.text = report.saved ? path.string() + " として保存しました"
                                   : "PSD の保存に失敗しました! (err=" + std::to_string(code) + ")";
        break;
    }
    case FileClass::Png:
        report.saved = WritePngPicture(paper.Composite(), path, dpi) == PIXKIT_OK;
        if (report.saved)
            report.text = "PNG形式で画像を保存しました";
        break;
    default: report.text = Unsupported(path); break;
    }
    // The grid is redrawn after any non-native attempt, including failed or cancelled saves,
    // because the test looks only at the kind.
    if (kind != FileClass::Native && paper.gridVisible)
        paper.RedrawGrid();
    return report;
}

} // namespace pv
