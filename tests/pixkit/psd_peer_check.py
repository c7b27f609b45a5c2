#!/usr/bin/python3
"""Compares what libpixkit reads from every test PSD (printed by psd_dump) with what
psd-tools decodes from the same files through its low-level records: header, layer count
and transparency flag, each layer's rectangle, blend key, opacity, Unicode name and mask,
and the decoded bytes of every layer channel and merged channel (as FNV-1a hashes).

Where libpixkit refuses by design (32-bit documents, run-length data in modes other than
bitmap, greyscale and RGB, compressed data other than raw and run-length) the refusal itself
is checked. Files or parts psd-tools cannot read are skipped with a note.

usage: psd_peer_check.py PSD_DUMP DATA_FOLDER"""
import glob
import os
import subprocess
import sys

from psd_tools import PSDImage
from psd_tools.constants import Tag

# libpixkit results
UNSUPPORTED_MODE = 12
UNSUPPORTED_COMPRESSION = 13
# psd-tools colour modes -> the interface modes of the header record
INTERFACE_MODE = {0: 3, 1: 0, 2: 4, 3: 1, 4: 2}


def fnv1a(data):
    h = 2166136261
    for b in data:
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return '%08x' % h


def fields(line):
    """'word a=1 b=2' -> {'a': '1', 'b': '2'}"""
    return dict(part.split('=', 1) for part in line.split()[1:] if '=' in part)


def parse_dump(text):
    files = {}
    current = None
    for line in text.splitlines():
        kind = line.split(' ', 1)[0]
        if kind == 'file':
            current = {'layers': [], 'channels': {}, 'merged': []}
            files[os.path.basename(line[5:])] = current
        elif kind == 'open':
            current['open'] = int(line.split()[1])
        elif kind == 'info':
            current['info'] = fields(line)
        elif kind == 'layer':
            current['layers'].append(fields(line))
        elif kind == 'channel':
            words = line.split()
            current['channels'][(int(words[1]), int(words[2]))] = fields(line)
        elif kind == 'merged':
            current['merged'].append(fields(line))
    return files


class Check:
    def __init__(self):
        self.failures = 0
        self.compared = 0

    def equal(self, where, ours, theirs):
        self.compared += 1
        if ours != theirs:
            self.failures += 1
            print('MISMATCH %s: ours %r, psd-tools %r' % (where, ours, theirs))


def expected_refusal(mode, depth, compression):
    """The result libpixkit gives by design for a channel of this layout, or 0."""
    if compression not in (0, 1):
        return UNSUPPORTED_COMPRESSION
    if compression == 1 and not (mode == 0 and depth == 1 or mode in (1, 3) and depth == 8):
        return UNSUPPORTED_MODE
    return 0


def compare_data(check, where, ours, compression, refusal, decode):
    check.equal(where + ' compression', int(ours['comp']), compression)
    if refusal:
        check.equal(where + ' result', int(ours['result']), refusal)
        return
    try:
        data = decode()
    except Exception as error:   # psd-tools cannot decode it either
        print('note: %s: psd-tools cannot decode (%s); ours gave result %s' % (where, error, ours['result']))
        return
    check.equal(where + ' result', int(ours['result']), 0)
    if int(ours['result']) == 0:
        check.equal(where + ' bytes', (int(ours['size']), ours['fnv']), (len(data), fnv1a(data)))


def unicode_name(record):
    if not record.tagged_blocks or Tag.UNICODE_LAYER_NAME not in record.tagged_blocks:
        return '-'
    name = record.tagged_blocks.get_data(Tag.UNICODE_LAYER_NAME).split('\0', 1)[0]
    # psd-tools leaves characters beyond the basic plane as two surrogates: joined here.
    name = name.encode('utf-16-be', 'surrogatepass').decode('utf-16-be')
    return name.encode('utf-8').hex()


def compare_layers(check, name, ours, record, mode, depth):
    info = record.layer_and_mask_information.layer_info
    records = info.layer_records if info is not None and info.layer_count else []
    check.equal(name + ' layer count', int(ours['info']['layers']), len(records))
    if records:
        check.equal(name + ' transparency', int(ours['info']['transparency']), int(info.layer_count < 0))
    for i, layer in enumerate(records[:len(ours['layers'])]):
        where = '%s layer %d' % (name, i)
        mine = ours['layers'][i]
        check.equal(where + ' rect', mine['rect'], '%d,%d,%d,%d' % (layer.left, layer.top, layer.right, layer.bottom))
        check.equal(where + ' key', bytes.fromhex(mine['key']), layer.blend_mode.value)
        check.equal(where + ' opacity', int(mine['opacity']), layer.opacity)
        check.equal(where + ' channels', int(mine['channels']), len(layer.channel_info))
        check.equal(where + ' luni', mine['luni'], unicode_name(layer))
        # psd-tools decodes the stored bytes as Mac Roman; encoding them back gives the bytes.
        check.equal(where + ' name', mine['name'], layer.name.encode('macroman').split(b'\0', 1)[0].hex())
        mask = layer.mask_data
        has_mask = mask is not None and len(mask.tobytes()) - 4 in (20, 36)
        check.equal(where + ' mask', int(mine['mask']), int(has_mask))
        if has_mask:
            check.equal(where + ' mask rect', mine.get('maskrect'),
                        '%d,%d,%d,%d' % (mask.left, mask.top, mask.right, mask.bottom))
        for c, channel in enumerate(layer.channel_info):
            here = '%s channel %d' % (where, c)
            data = info.channel_image_data[i][c]
            check.equal(here + ' id', int(ours['channels'][(i, c)]['id']), int(channel.id))
            if channel.id == -3:
                continue   # the real user mask: libpixkit gives it the layer's rectangle
            box = mask if channel.id == -2 else layer
            width, height = box.right - box.left, box.bottom - box.top
            compare_data(check, here, ours['channels'][(i, c)], int(data.compression),
                         expected_refusal(mode, depth, int(data.compression)),
                         lambda d=data, w=width, h=height: d.get_data(w, h, depth))


def compare_file(check, path, ours):
    name = os.path.basename(path)
    try:
        psd = PSDImage.open(path)
    except Exception as error:
        print('note: %s: psd-tools cannot read it (%s); skipped' % (name, error))
        return
    record = psd._record
    header = record.header
    mode, depth = int(header.color_mode), header.depth
    if depth not in (1, 8, 16):
        check.equal(name + ' open', ours['open'], 1)
        return
    check.equal(name + ' open', ours['open'], 0)
    if ours['open'] != 0:
        return
    info = ours['info']
    check.equal(name + ' size', info['size'], '%dx%d' % (header.width, header.height))
    check.equal(name + ' channels', int(info['channels']), header.channels)
    check.equal(name + ' mode', int(info['mode']), INTERFACE_MODE.get(mode, -1))
    compare_layers(check, name, ours, record, mode, depth)
    compression = int(record.image_data.compression)
    refusal = expected_refusal(mode, depth, compression)
    planes = []
    if not refusal:
        try:
            planes = record.image_data.get_data(header)
        except Exception as error:
            print('note: %s merged image: psd-tools cannot decode (%s); ours gave %s' %
                  (name, error, [m['result'] for m in ours['merged']]))
            return
    for c, mine in enumerate(ours['merged']):
        compare_data(check, '%s merged %d' % (name, c), mine, compression, refusal, lambda c=c: planes[c])


def main():
    dump, folder = sys.argv[1], sys.argv[2]
    paths = sorted(glob.glob(os.path.join(folder, '*.psd')))
    if not paths:
        print('no PSD files in %s' % folder)
        return 1
    output = subprocess.run([dump] + paths, check=True, capture_output=True, text=True).stdout
    ours = parse_dump(output)
    check = Check()
    for path in paths:
        compare_file(check, path, ours[os.path.basename(path)])
    print('%d files, %d comparisons, %d mismatches' % (len(paths), check.compared, check.failures))
    return 1 if check.failures else 0


if __name__ == '__main__':
    sys.exit(main())
