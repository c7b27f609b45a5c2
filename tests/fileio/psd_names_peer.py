#!/usr/bin/python3
"""The names of a PSD that the program wrote, as python3-psd-tools reads them, and the same
document written again by psd-tools with the names set its own way.

Prints one line per layer, bottom first, and one per extra channel:
    layer pascal=HEX unicode=HEX terminated=0|1
    alpha pascal=HEX unicode=HEX terminated=0|1
pascal: the stored bytes of the Pascal name (layer record, resource 1006); unicode: the UTF-8
bytes of the Unicode name ("luni", resource 1045), '-' when there is none; terminated: whether
the stored Unicode name ends with its zero character.

Then writes THEIRS: every layer renamed through psd-tools (its "luni" without the terminating
zero and a Pascal name in Mac Roman, '?' where that cannot hold the name), resource 1006 with
what Mac Roman can hold ('?' otherwise) and resource 1045 with the whole names.

usage: psd_names_peer.py OURS THEIRS"""
import sys

from psd_tools import PSDImage
from psd_tools.constants import Resource, Tag
from psd_tools.psd.image_resources import AlphaNamesPascal, AlphaNamesUnicode


def stored_bytes(pascal):
    """psd-tools decodes Pascal strings as Mac Roman, which maps every byte: encoding them back
    gives the stored bytes."""
    return pascal.encode('macroman').hex()


def unicode_fields(name):
    if name is None:
        return 'unicode=- terminated=0'
    terminated = name.endswith('\0')
    text = name[:-1] if terminated else name
    # Characters beyond the basic plane come as two surrogates: joined here.
    text = text.encode('utf-16-be', 'surrogatepass').decode('utf-16-be')
    return 'unicode=%s terminated=%d' % (text.encode('utf-8').hex(), terminated)


def mac_roman_or_question_mark(name):
    try:
        name.encode('macroman')
        return name
    except UnicodeEncodeError:
        return '?'


def main():
    ours, theirs = sys.argv[1], sys.argv[2]
    image = PSDImage.open(ours)
    for layer in image:
        record = layer._record
        unicode_name = None
        if record.tagged_blocks is not None and Tag.UNICODE_LAYER_NAME in record.tagged_blocks:
            unicode_name = record.tagged_blocks.get_data(Tag.UNICODE_LAYER_NAME)
        print('layer pascal=%s %s' % (stored_bytes(record.name), unicode_fields(unicode_name)))
    resources = image._record.image_resources
    pascal_names = resources.get_data(Resource.ALPHA_NAMES_PASCAL) or []
    unicode_names = resources.get_data(Resource.ALPHA_NAMES_UNICODE) or []
    for k, pascal in enumerate(pascal_names):
        unicode_name = unicode_names[k] if k < len(unicode_names) else None
        print('alpha pascal=%s %s' % (stored_bytes(pascal), unicode_fields(unicode_name)))

    for layer in image:
        layer.name = layer.name.rstrip('\0')
    whole = [name.rstrip('\0') for name in unicode_names]
    resources[Resource.ALPHA_NAMES_PASCAL].data = AlphaNamesPascal([mac_roman_or_question_mark(n) for n in whole])
    resources[Resource.ALPHA_NAMES_UNICODE].data = AlphaNamesUnicode(whole)
    image.save(theirs)
    return 0


if __name__ == '__main__':
    sys.exit(main())
