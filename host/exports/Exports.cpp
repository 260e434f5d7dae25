// Generates every export of the host API from TsxApiList.h. A function that
// OfferedApi declares is forwarded to it; every other function is one that this
// host does not offer: it does nothing and returns zero. No C++ exception leaves
// an export; one that reaches it (std::bad_alloc among them) turns into the
// zero result. A call failed on purpose (FaultInjection.h) does the same.
#include <type_traits>

#include "host/exports/FaultInjection.h"
#include "host/exports/HostExports.h"
#include "host/exports/OfferedApi.h"

namespace {

template <class... Args>
void Ignore(const Args&...) {}

#define TSX_API(tier, result, name, params, args)                                           \
    template <class T>                                                                      \
    concept Offers_##name = requires {                                                      \
        &T::name;                                                                           \
    };                                                                                      \
    template <class T>                                                                      \
    result Offer_##name params {                                                            \
        using Result = result;                                                              \
        if constexpr (Offers_##name<T>) {                                                   \
            static_assert(std::is_same_v<decltype(&T::name), Result(*) params>,             \
                          #name " is offered with a signature that differs from the list"); \
            try {                                                                           \
                return T::name args;                                                        \
            } catch (...) {                                                                 \
                return Result();                                                            \
            }                                                                               \
        } else {                                                                            \
            Ignore args;                                                                    \
            return Result();                                                                \
        }                                                                                   \
    }                                                                                       \
    /* Apart, so that the common path keeps no registers for the arguments. */              \
    template <class T>                                                                      \
    [[gnu::noinline]] result ServeArmed_##name params {                                     \
        using Result = result;                                                              \
        if (vornhost::CallRefused(#name)) {                                                 \
            Ignore args;                                                                    \
            return Result();                                                                \
        }                                                                                   \
        return Offer_##name<T> args;                                                        \
    }                                                                                       \
    template <class T>                                                                      \
    result Serve_##name params {                                                            \
        if (vornhost::CallFaultArmed()) return ServeArmed_##name<T> args;                   \
        return Offer_##name<T> args;                                                        \
    }
#include "tsxapi/TsxApiList.h"

}  // namespace

#define TSX_API(tier, result, name, params, args) \
    extern "C" result TSXAPI_CC name params { return Serve_##name<OfferedApi> args; }
#include "tsxapi/TsxApiList.h"
