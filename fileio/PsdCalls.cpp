// The PSD ordinals of pixkit, each cast to the type of its function.
#include "fileio/PsdCalls.h"

namespace pv::fileio {
namespace {

template <class Function> Function At(int ordinal, Function)
{
    return reinterpret_cast<Function>(pixkitOrdinal(ordinal));
}

} // namespace

const PsdCalls &Psd()
{
    static const PsdCalls calls{
        At(41, &psdGetImage),
        At(44, &psdOpen),         At(45, &psdClose),         At(46, &psdIsValid),
        At(49, &psdFree),         At(50, &psdGetInfo),       At(51, &psdGetResource),
        At(52, &psdGetLayerInfo), At(53, &psdReadLayerChannel), At(54, &psdReadChannel),
        At(61, &psdSetSaveOptions), At(62, &psdBeginSave),   At(63, &psdSave),
    };
    return calls;
}

} // namespace pv::fileio
