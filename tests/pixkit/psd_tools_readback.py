#!/usr/bin/python3
"""Reads back the PSD files that PsdWriterReadbackTest wrote into FOLDER with python3-psd-tools
and compares them with FOLDER/expected.json: header, layers (names, blend keys, opacities,
rectangles, visibility, protection, masks, every channel's pixels), the merged image, the extra
channels' names and identifiers, and the thumbnail. Prints each difference and exits 1 when
there was any."""
import json
import sys
from pathlib import Path

import numpy as np
from psd_tools import PSDImage
from psd_tools.constants import Resource
from psd_tools.psd import PSD

# The blend codes the documents use and the keys the writer must give them; -100 stands for a
# record that asked for "diss".
BLEND_KEYS = {0: b'mul ', 3: b'norm', 4: b'scrn', 11: b'lite', -100: b'diss'}


class Checker:
    def __init__(self):
        self.problems = []

    def same(self, where, got, expected):
        if got != expected:
            self.problems.append(f'{where}: got {got!r}, expected {expected!r}')


def as_bytes(array):
    """psd-tools gives channels as floats from 0 to 1."""
    return [int(v) for v in np.rint(np.asarray(array) * 255).astype(int).ravel()]


def check_layer(check, where, layer, record, channel_data, expected, base_channels):
    if expected['name']:
        check.same(f'{where} name', layer.name.rstrip('\0'), expected['name'])
    check.same(f'{where} blend key', record.blend_mode.value, BLEND_KEYS[expected['blendCode']])
    check.same(f'{where} opacity', layer.opacity, expected['opacity'])
    check.same(f'{where} rectangle', (layer.left, layer.top, layer.right, layer.bottom),
               (expected['left'], expected['top'], expected['right'], expected['bottom']))
    check.same(f'{where} visible', layer.visible, expected['visible'])
    check.same(f'{where} protected', bool(record.flags.transparency_protected), expected['protected'])
    if 'mask' in expected:
        mask = layer.mask
        check.same(f'{where} mask', None if mask is None else [mask.left, mask.top, mask.right, mask.bottom],
                   expected['mask'])
    ids = [int(info.id) for info in record.channel_info]
    check.same(f'{where} channel ids', ids, [int(k) for k in expected['channels']])
    for k, channel_id in enumerate(ids):
        if channel_id == -2:
            width, height = expected['mask'][2] - expected['mask'][0], expected['mask'][3] - expected['mask'][1]
        else:
            width, height = expected['right'] - expected['left'], expected['bottom'] - expected['top']
        data = channel_data[k].get_data(width, height, 8)
        check.same(f'{where} channel {channel_id}', list(data), expected['channels'][str(channel_id)])
    pixels = layer.numpy()
    order = list(range(base_channels)) + [-1]
    check.same(f'{where} array shape', pixels.shape[2], len(order))
    for index, channel_id in enumerate(order):
        check.same(f'{where} array channel {channel_id}', as_bytes(pixels[:, :, index]),
                   expected['channels'][str(channel_id)])


def check_document(check, folder, expected):
    where = expected['file']
    path = folder / where
    image = PSDImage.open(path)
    with open(path, 'rb') as f:
        low = PSD.read(f)
    header = low.header
    base_channels = 3 if expected['mode'] == 3 else 1
    check.same(f'{where} size', (image.width, image.height), (expected['width'], expected['height']))
    check.same(f'{where} channels', image.channels, expected['channels'])
    check.same(f'{where} mode', int(header.color_mode), expected['mode'])
    check.same(f'{where} depth', header.depth, 8)

    check.same(f'{where} merged compression', int(low.image_data.compression), expected['compression'])
    merged = low.image_data.get_data(header)
    check.same(f'{where} merged channel count', len(merged), expected['channels'])
    for c, pixels in enumerate(expected['merged']):
        check.same(f'{where} merged channel {c}', list(merged[c]), pixels)
    # The peer takes an extra channel for a matte of the merged image and removes it, so its
    # own view of the merged image is compared only where there is none.
    if expected['channels'] == base_channels:
        composite = image.numpy()
        for c, pixels in enumerate(expected['merged']):
            check.same(f'{where} merged array channel {c}', as_bytes(composite[:, :, c]), pixels)

    layers = list(image)
    check.same(f'{where} layer count', len(layers), len(expected['layers']))
    info = low.layer_and_mask_information.layer_info
    check.same(f'{where} stored layer count', info.layer_count if info is not None else 0,
               expected['storedLayerCount'])
    for i, (layer, wanted) in enumerate(zip(layers, expected['layers'])):
        check_layer(check, f'{where} layer {i}', layer, info.layer_records[i], info.channel_image_data[i],
                    wanted, base_channels)

    # Unicode names come from save version 5 on, identifiers from 6 on; absent, none is expected.
    resources = low.image_resources
    version = expected['saveVersion']
    names = resources.get_data(Resource.ALPHA_NAMES_PASCAL)
    check.same(f'{where} alpha names', None if names is None else [str(n) for n in names],
               expected['alphaNames'] or None)
    names = resources.get_data(Resource.ALPHA_NAMES_UNICODE)
    check.same(f'{where} Unicode alpha names', None if names is None else [str(n).rstrip('\0') for n in names],
               expected['unicodeAlphaNames'] if version >= 5 and expected['unicodeAlphaNames'] else None)
    ids = resources.get_data(Resource.ALPHA_IDENTIFIERS)
    check.same(f'{where} alpha identifiers', None if ids is None else [int(i) for i in ids],
               expected['alphaIds'] if version >= 6 and expected['alphaIds'] else None)

    thumbnail = expected.get('thumbnail')
    check.same(f'{where} has thumbnail', image.has_thumbnail(), thumbnail is not None)
    if thumbnail is not None:
        picture = image.thumbnail().convert('RGB')
        check.same(f'{where} thumbnail size', picture.size, (thumbnail['width'], thumbnail['height']))
        # Upright: red on top. The older resource keeps red and blue exchanged.
        red, blue = (2, 0) if thumbnail['exchanged'] else (0, 2)
        top, bottom = picture.getpixel((0, 0)), picture.getpixel((0, thumbnail['height'] - 1))
        check.same(f'{where} thumbnail top is red', top[red] > 180 and top[blue] < 70, True)
        check.same(f'{where} thumbnail bottom is blue', bottom[blue] > 180 and bottom[red] < 70, True)


def main():
    folder = Path(sys.argv[1])
    documents = json.loads((folder / 'expected.json').read_text(encoding='utf-8'))
    check = Checker()
    for expected in documents:
        try:
            check_document(check, folder, expected)
        except Exception as error:  # a file the peer cannot read is a difference too
            check.problems.append(f'{expected["file"]}: {type(error).__name__}: {error}')
    for problem in check.problems:
        print(problem)
    print(f'{len(documents)} documents read back, {len(check.problems)} differences')
    return 1 if check.problems else 0


if __name__ == '__main__':
    sys.exit(main())
