// The command table's rows and the enable rules.
#include "app/ActionTable.h"

#include <algorithm>
#include <array>

namespace pv {

namespace {

constexpr std::array<MenuRow, 6> kMenus{{
    {"mnuFile", "ファイル(&F)"},
    {"mnuEdit", "編集(&E)"},
    {"mnuFilter", "フィルタ(&T)"},
    {"mnuEvent", "イベント(&N)"},
    {"mnuView", "表示(&V)"},
    {"mnuWindow", "ウインドウ(&W)"},
}};

enum Menu { kFile, kEdit, kFilter, kEvent, kView, kWindow };

using R = EnableRule;

constexpr std::array<ActionRow, 50> kActions{{
    {ActionId::FileNew, "actFileNew", "新規作成(&N)...", "Ctrl+N", kFile, R::Always},
    {ActionId::FileOpen, "actFileOpen", "開く(&O)...", "Ctrl+O", kFile, R::Always},
    {ActionId::FileReopen, "actFileReopen", "再読み込み(&R)", "", kFile, R::Revertible},
    {ActionId::FileSave, "actFileSave", "上書き保存(&S)", "Ctrl+S", kFile, R::SavableNamed},
    {ActionId::FileSaveAs, "actFileSaveAs", "名前を付けて保存(&A)...", "Ctrl+Shift+S", kFile, R::Savable},
    {ActionId::FileClose, "actFileClose", "閉じる(&C)", "Ctrl+F4", kFile, R::Canvas},
    {ActionId::SaveAutoBmp, "actSaveAutoBmp", "日付の名前で保存(&D)", "", kFile, R::Savable},
    {ActionId::CloseApp, "actCloseApp", "終了(&X)", "", kFile, R::Always},
    {ActionId::EditUndo, "actEditUndo", "取り消し(&Z)", "Ctrl+Z", kEdit, R::CanUndo},
    {ActionId::EditRedo, "actEditRedo", "やり直し(&R)", "Ctrl+Y", kEdit, R::CanRedo},
    {ActionId::EditCopyLayer, "actEditCopyLayer", "レイヤをコピー(&C)", "Ctrl+C", kEdit, R::EditableOpen},
    {ActionId::EditCopy, "actEditCopy", "結合した画像をコピー(&O)", "Ctrl+Shift+C", kEdit, R::Canvas},
    {ActionId::EditCut, "actEditCut", "レイヤの切り取り(&X)", "Ctrl+X", kEdit, R::CuttableSelection},
    {ActionId::LayerPasteNew, "actLayerPasteNew", "貼り付け(&P)", "Ctrl+V", kEdit, R::ClipboardToLayer},
    {ActionId::PasteNew, "actPasteNew", "新規画像として貼り付け(&W)", "", kEdit, R::ClipboardPicture},
    {ActionId::LayerPaste, "actLayerPaste", "アクティブレイヤに貼り付け(&I)", "", kEdit, R::ClipboardToLayer},
    {ActionId::LayerSave, "actLayerSave", "レイヤを画像で保存(&L)...", "", kEdit, R::Editable},
    {ActionId::FilterLevel, "actFilterLevel", "レベル補正(&L)...", "", kFilter, R::Editable},
    {ActionId::FilterGamma, "actFilterGamma", "ガンマ補正(&G)...", "", kFilter, R::Editable},
    {ActionId::FilterContrast, "actFilterContrast", "明るさ・ｺﾝﾄﾗｽﾄ調整(&C)...", "", kFilter, R::Editable},
    {ActionId::FilterHLS, "actFilterHLS", "色の調整(&H)...", "", kFilter, R::Editable},
    {ActionId::FilterMono, "actFilterMono", "モノクロ(&M)", "", kFilter, R::Editable},
    {ActionId::FilterBlur, "actFilterBlur", "ぼかし(&B)", "", kFilter, R::Editable},
    {ActionId::FilterBlurStrong, "actFilterBlurStrong", "ぼかし(強)(&S)", "", kFilter, R::Editable},
    {ActionId::FilterBlurMove, "actFilterBlurMove", "移動ぼかし(&V)...", "", kFilter, R::Editable},
    {ActionId::FilterBlurZoom, "actFilterBlurZoom", "ズームぼかし(&Z)...", "", kFilter, R::Editable},
    {ActionId::FilterGauss, "actFilterGauss", "ガウスぼかし(&A)...", "", kFilter, R::Editable},
    {ActionId::FilterSharp, "actFilterSharp", "シャープ(&R)", "", kFilter, R::Editable},
    {ActionId::FilterSharpStrong, "actFilterSharpStrong", "シャープ(強)(&T)", "", kFilter, R::Editable},
    {ActionId::FilterNoize, "actFilterNoize", "ノイズフィルタ(&N)...", "", kFilter, R::Editable},
    {ActionId::FilterMosaic, "actFilterMosaic", "モザイク(&O)...", "", kFilter, R::Editable},
    {ActionId::FilterPoster, "actFilterPoster", "ポスタリゼーション(&P)...", "", kFilter, R::Editable},
    {ActionId::FileOpenEvent, "actFileOpenEvent", "イベントファイルを開く(&O)...", "", kEvent, R::Always},
    {ActionId::FileSaveEvent, "actFileSaveEvent", "イベントファイルの保存(&S)...", "", kEvent, R::Recording},
    {ActionId::EventRecStop, "actEventRecStop", "イベント記録の中止(&X)", "", kEvent, R::Recording},
    {ActionId::EventPlayPause, "actEventPlayPause", "イベント再生の一時停止(&P)", "", kEvent, R::Playing},
    {ActionId::EventPlayResume, "actEventPlayResume", "イベント再生の再開(&R)", "", kEvent, R::Paused},
    {ActionId::EventPlayStop, "actEventPlayStop", "イベント再生の終了(&E)", "", kEvent, R::Playing},
    {ActionId::ViewZoomIn, "actViewZoomIn", "拡大表示(&I)", "", kView, R::Canvas},
    {ActionId::ViewZoomOut, "actViewZoomOut", "縮小表示(&O)", "", kView, R::Canvas},
    {ActionId::ViewZoomCancel, "actViewZoomCancel", "等倍表示(&N)", "F7", kView, R::Zoomed},
    {ActionId::ViewRotateLeft, "actViewRotateLeft", "左に回転(&L)", "", kView, R::Canvas},
    {ActionId::ViewRotateRight, "actViewRotateRight", "右に回転(&T)", "", kView, R::Canvas},
    {ActionId::ViewRotateCancel, "actViewRotateCancel", "回転の解除(&U)", "", kView, R::Rotated},
    {ActionId::ViewAntiAlias, "actViewAntiAlias", "アンチエイリアス表示(&A)", "F9", kView, R::Canvas, true},
    {ActionId::ShowGrid, "actShowGrid", "グリッド表示(&G)", "", kView, R::Canvas, true},
    {ActionId::WindowCascade, "actWindowCascade", "重ねて表示(&C)", "", kWindow, R::Canvas},
    {ActionId::WindowTileVertical, "actWindowTileVertical", "左右に並べて表示(&V)", "", kWindow, R::Canvas},
    {ActionId::WindowTileHorizontal, "actWindowTileHorizontal", "上下に並べて表示(&H)", "", kWindow, R::Canvas},
    {ActionId::WindowMinimizeAll, "actWindowMinimizeAll", "すべて最小化(&M)", "", kWindow, R::Canvas},
}};

} // namespace

std::span<const MenuRow> Menus() { return kMenus; }

std::span<const ActionRow> Actions() { return kActions; }

const ActionRow &ActionOf(ActionId id)
{
    return *std::find_if(kActions.begin(), kActions.end(), [id](const ActionRow &row) { return row.id == id; });
}

const ActionRow *ActionNamed(std::string_view name)
{
    const auto row = std::find_if(kActions.begin(), kActions.end(), [name](const ActionRow &r) { return name == r.name; });
    return row == kActions.end() ? nullptr : &*row;
}

bool Enabled(EnableRule rule, const ActionState &s)
{
    switch (rule) {
    case EnableRule::Always: return true;
    case EnableRule::Canvas: return s.canvas;
    case EnableRule::CanUndo: return s.canvas && s.editable && s.canUndo;
    case EnableRule::CanRedo: return s.canvas && s.editable && s.canRedo;
    case EnableRule::Editable: return s.canvas && s.editable;
    case EnableRule::Recording: return s.canvas && s.editable && s.recording;
    case EnableRule::Playing: return s.canvas && s.playing;
    case EnableRule::Paused: return s.canvas && s.paused;
    case EnableRule::Zoomed: return s.canvas && s.zoomed;
    case EnableRule::Rotated: return s.canvas && s.rotated;
    case EnableRule::Savable: return s.canvas && s.savable;
    case EnableRule::SavableNamed: return s.canvas && s.savable && s.named;
    case EnableRule::Revertible: return s.canvas && s.savable && s.named && s.modified;
    case EnableRule::EditableOpen: return s.canvas && s.editable && !s.sealed;
    case EnableRule::CuttableSelection: return s.canvas && s.editable && !s.sealed && s.selection;
    case EnableRule::ClipboardPicture: return s.clipboardPicture;
    case EnableRule::ClipboardToLayer: return s.canvas && s.editable && s.clipboardPicture;
    }
    return false;
}

} // namespace pv
