// The save commands of a picture's window.
#include "canvas/DocumentCommands.h"

#include "canvas/DocumentNames.h"
#include "canvas/FileCommands.h"
#include "canvas/PictureFiles.h"
#include "document/PaperHost.h"

#include <filesystem>

namespace pv {
namespace {

// The parent folder of the chosen file; a bare file name gives an empty string.
std::string FolderOf(const std::string &path) { return std::filesystem::path(path).parent_path().string(); }

} // namespace

bool SaveDocument(DocumentWindow &window, FileCommandHost &host, const std::string &path, bool showMessages,
                  int psdSaveVersion)
{
    // The wait cursor lives only inside this lambda, so it is gone before the repaint and any
    // message; the JPEG dialog is handed in as a callback and comes from inside the save.
    const SaveReport report = [&] {
        const WaitCursor waiting(window);
        return SaveByExtension(window.Paper(), path, [&host] { return host.AskJpegOptions(); }, psdSaveVersion);
    }();
    // Repainted whether or not the save worked, since the save draws the grid again.
    window.Repaint();
    if (report.saved) {
        // Every written file goes to the recent files, but the modified flag is cleared only for a
        // class that keeps everything.
        if (SaveKeepsEverything(ExtensionClass(path)))
            window.SetModified(false);
        host.Saved(path);
    }
    // A cancelled save says nothing; a failure without its own text gets a message naming the
    // path.
    if (showMessages && !report.cancelled) {
        if (report.saved)
            host.Messages().Information(report.text);
        else
            host.Messages().Warning(report.text.empty() ? path + "\rの保存に失敗しました!" : report.text);
    }
    return report.saved;
}

bool SaveDocumentAs(DocumentWindow &window, FileCommandHost &host, CAppProfile &profile)
{
    // A stroke being drawn would be cut in two.
    if (!window.EditAllowed())
        return false;
    const std::optional<std::string> path =
        host.ChooseSavePath(SaveDialogKind::Picture, host.FolderOr(profile.savePath), PaperStem(window.Paper().name));
    if (!path)
        return false;
    // The folder is kept before the save, so it is remembered even when writing fails.
    profile.savePath = FolderOf(*path);
    const bool saved = SaveDocument(window, host, *path, true, profile.psdSaveVer);
    if (saved) {
        window.SetDocumentPath(*path);
        window.Paper().name = *path;
    }
    // The title is updated on failure too.
    window.UpdateTitle();
    return saved;
}

void OverwriteSave(DocumentWindow &window, FileCommandHost &host, CAppProfile &profile)
{
    if (!window.EditAllowed())
        return;
    const std::string path = window.DocumentPath();
    if (path.empty()) {
        SaveDocumentAs(window, host, profile);
        return;
    }
    MessageHost &messages = host.Messages();
    // With silentFileIO the question is skipped and success goes to the status line; SaveDocument
    // runs without messages, so only one message appears, and a failure always warns.
    const bool quiet = profile.silentFileIO;
    if (!quiet && messages.Ask("上書き保存してよろしいですか？\r    path = " + path, MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    if (!SaveDocument(window, host, path, false, profile.psdSaveVer)) {
        messages.Warning("上書き保存に失敗しました！");
        return;
    }
    const std::string done = "上書き保存しました (" + path + ")";
    if (quiet)
        host.ShowStatus(done);
    else
        messages.Information(done);
}

void SaveDatedBitmap(DocumentWindow &window, FileCommandHost &host, const CAppProfile &profile, int year, int month,
                     int day)
{
    const std::string folder = host.FolderOr(profile.savePath);
    const std::filesystem::path path = DatedBitmapPath(folder, year, month, day, [](const std::filesystem::path &p) {
        std::error_code error;
        // An error while checking counts as an existing file, so a path that cannot be checked is
        // never chosen.
        return std::filesystem::exists(p, error) || error;
    });
    if (path.empty())
        host.Messages().Warning(folder + "\rの保存に失敗しました!");
    else
        SaveDocument(window, host, path.string(), true, profile.psdSaveVer);
}

void SaveActiveLayer(DocumentWindow &window, FileCommandHost &host, CAppProfile &profile)
{
    TPaper &paper = window.Paper();
    const CLayerData *layer = paper.ActiveLayer();
    // No layer, a locked paper or an open stroke returns without a word.
    if (!layer || paper.locked || !window.EditAllowed())
        return;
    const std::optional<std::string> path = host.ChooseSavePath(
        SaveDialogKind::Layer, host.FolderOr(profile.savePath), LayerExportName(paper.name, paper.ActiveLayerIndex()));
    if (!path)
        return;
    profile.savePath = FolderOf(*path);
    MessageHost &messages = host.Messages();
    const FileClass kind = ExtensionClass(*path);
    // Only PNG and BMP are written; the folder is already kept when the extension is refused.
    if (kind != FileClass::Png && kind != FileClass::Bmp) {
        messages.Warning(std::filesystem::path(*path).extension().string() + " は未対応の形式です");
        return;
    }
    const std::unique_ptr<TMTC> picture = LayerPicture(*layer);
    if (!picture) {
        messages.Warning("メモリ不足のため実行できませんでした！");
        return;
    }
    // The layer picture is written with the paper's resolution.
    if (WriteLayerPicture(*picture, *path, paper.resolution, kind) == PIXKIT_OK)
        messages.Information("レイヤを保存しました");
    else
        messages.Warning("レイヤの保存に失敗しました！");
}

} // namespace pv
