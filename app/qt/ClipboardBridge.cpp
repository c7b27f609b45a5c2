// The system clipboard.
#include "ClipboardBridge.h"

#include "EngineImage.h"

#include "fileio/ClipboardRecords.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <cstring>

namespace pv {
namespace {

// Private MIME types: a paste that finds the DIB type knows the bytes came from this program and
// takes them back exactly.
const QString kDib = QStringLiteral("application/x-pictavella-dib");
const QString kLayerAttributes = QStringLiteral("application/x-pictavella-pvLayerAttr");
const QString kClipBox = QStringLiteral("application/x-pictavella-pvClipBox");

// Copies between the byte vectors of ClipboardFormats and Qt's byte arrays, in both directions.
QByteArray Bytes(const std::vector<uint8_t> &bytes) { return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())); }

std::vector<uint8_t> Bytes(const QByteArray &bytes) { return {bytes.begin(), bytes.end()}; }

} // namespace

void PutOnClipboard(const ClipboardFormats &copy)
{
    // setMimeData below hands this object to the clipboard, which owns it from then on.
    auto *data = new QMimeData;
    // The DIB is always set, even when it is empty; the other two are set only when they hold
    // something.
    data->setData(kDib, Bytes(copy.dib));
    if (!copy.layerAttributes.empty())
        data->setData(kLayerAttributes, Bytes(copy.layerAttributes));
    if (!copy.clipBox.empty())
        data->setData(kClipBox, Bytes(copy.clipBox));
    // The image form that other programs read is added only when the packed DIB unpacks into a
    // picture.
    if (const std::unique_ptr<TMTC> picture = fileio::UnpackClipboardDib(copy.dib))
        data->setImageData(ImageOf(*picture));
    QGuiApplication::clipboard()->setMimeData(data);
}

ClipboardFormats TakeFromClipboard()
{
    ClipboardFormats offered;
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return offered;
    // This program's own bytes come first; a format that was not put there comes back empty.
    if (data->hasFormat(kDib)) {
        offered.dib = Bytes(data->data(kDib));
        offered.layerAttributes = Bytes(data->data(kLayerAttributes));
        offered.clipBox = Bytes(data->data(kClipBox));
    } else if (data->hasImage()) {
        // ARGB32 gives 4 bytes a pixel, which is what the row copy below expects.
        const QImage image = qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_ARGB32);
        // No layer of this program is larger.
        const bool fits = image.width() <= 32767 && image.height() <= 32767;
        // A picture that is too large makes a picture of zero size, so no DIB is offered for it.
        TMTC picture(fits ? image.width() : 0, fits ? image.height() : 0);
        if (!image.isNull() && fits && picture.IsValid()) {
            for (int32_t y = 0; y < picture.Height(); ++y)
                std::memcpy(picture.RowPixels(y), image.constScanLine(y), size_t(picture.Width()) * 4);
            offered.dib = fileio::PackClipboardDib(picture, {0, 0, picture.Width(), picture.Height()}, true);
        }
    }
    return offered;
}

// Looks only at the formats on offer, so a foreign picture that later fails to convert still
// counts as a picture here.
bool ClipboardHasPicture()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && (data->hasFormat(kDib) || data->hasImage());
}

} // namespace pv
