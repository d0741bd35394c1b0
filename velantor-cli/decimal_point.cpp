// The decimal separator of the user's language, read from the locale's name as the desktop's
// programs read it (LC_ALL, then LC_NUMERIC, then LANG), from a table of the languages whose
// numbers do not take a point. The table holds what Qt's locale data says for every locale it
// knows (a test compares them), so that the runner writes what the window shows without loading
// any locale of the system.
#include "decimal_point.h"

#include <cstdlib>
#include <span>
#include <string_view>

namespace velantor::cli {

namespace {

struct TSeparatorOf {
    std::string_view Name;
    const char* Separator;
};

// The separator of each language, where it is not a point.
constexpr TSeparatorOf kLanguages[] = {
    {"af", ","},  {"agq", ","}, {"ar", "٫"},  {"ast", ","}, {"az", ","},  {"bas", ","},
    {"be", ","},  {"bg", ","},  {"br", ","},  {"bs", ","},  {"ca", ","},  {"ckb", "٫"},
    {"cs", ","},  {"da", ","},  {"de", ","},  {"dsb", ","}, {"dua", ","}, {"dyo", ","},
    {"el", ","},  {"eo", ","},  {"es", ","},  {"et", ","},  {"eu", ","},  {"ewo", ","},
    {"fa", "٫"},  {"ff", ","},  {"fi", ","},  {"fo", ","},  {"fr", ","},  {"fur", ","},
    {"fy", ","},  {"gl", ","},  {"hr", ","},  {"hsb", ","}, {"hu", ","},  {"hy", ","},
    {"ia", ","},  {"id", ","},  {"is", ","},  {"it", ","},  {"jgo", ","}, {"jv", ","},
    {"ka", ","},  {"kab", ","}, {"kea", ","}, {"kgp", ","}, {"kk", ","},  {"kkj", ","},
    {"kl", ","},  {"km", ","},  {"ks", "٫"},  {"ksf", ","}, {"ksh", ","}, {"ku", ","},
    {"ky", ","},  {"lb", ","},  {"ln", ","},  {"lo", ","},  {"lrc", "٫"}, {"lt", ","},
    {"lu", ","},  {"lv", ","},  {"mgh", ","}, {"mk", ","},  {"mua", ","}, {"mzn", "٫"},
    {"nb", ","},  {"nds", ","}, {"nl", ","},  {"nmg", ","}, {"nn", ","},  {"nnh", ","},
    {"no", ","},  {"os", ","},  {"pl", ","},  {"ps", "٫"},  {"pt", ","},  {"rn", ","},
    {"ro", ","},  {"ru", ","},  {"rw", ","},  {"sah", ","}, {"sc", ","},  {"sd", "٫"},
    {"se", ","},  {"seh", ","}, {"sg", ","},  {"shi", ","}, {"sk", ","},  {"sl", ","},
    {"smn", ","}, {"sq", ","},  {"sr", ","},  {"su", ","},  {"sv", ","},  {"tg", ","},
    {"tk", ","},  {"tr", ","},  {"tt", ","},  {"tzm", ","}, {"uk", ","},  {"uz", ","},
    {"vi", ","},  {"wae", ","}, {"wo", ","},  {"yav", ","}, {"yrl", ","}, {"zgh", ","},
};

// Where a territory writes its numbers otherwise than its language does.
constexpr TSeparatorOf kTerritories[] = {
    {"ar_AE", "."},  {"ar_DZ", ","}, {"ar_EH", "."}, {"ar_LY", ","}, {"ar_MA", ","}, {"ar_TN", ","},
    {"az_IR", "."},  {"de_CH", "."}, {"de_LI", "."}, {"en_AT", ","}, {"en_BE", ","}, {"en_DE", ","},
    {"en_DK", ","},  {"en_FI", ","}, {"en_NL", ","}, {"en_SE", ","}, {"en_SI", ","}, {"en_ZA", ","},
    {"es_419", "."}, {"es_BR", "."}, {"es_BZ", "."}, {"es_CU", "."}, {"es_DO", "."}, {"es_GT", "."},
    {"es_HN", "."},  {"es_MX", "."}, {"es_NI", "."}, {"es_PA", "."}, {"es_PE", "."}, {"es_PR", "."},
    {"es_SV", "."},  {"es_US", "."}, {"it_CH", "."}, {"ms_BN", ","}, {"ms_ID", ","}, {"pa_PK", "٫"},
    {"qu_BO", ","},  {"sd_IN", "."}, {"sw_CD", ","}, {"ur_IN", "٫"}, {"uz_AF", "٫"},
};

const char* Find(std::span<const TSeparatorOf> table, std::string_view name) {
    for (const TSeparatorOf& entry : table)
        if (entry.Name == name)
            return entry.Separator;
    return nullptr;
}

} // namespace

std::string DecimalSeparatorOf(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    locale = locale.substr(0, locale.find_first_of(".@"));
    const std::string_view language = locale.substr(0, locale.find('_'));
    if (const char* separator = Find(kTerritories, locale))
        return separator;
    if (const char* separator = Find(kLanguages, language))
        return separator;
    return ".";
}

std::string SystemDecimalSeparator() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"})
        if (const char* value = std::getenv(variable); value && *value)
            return DecimalSeparatorOf(value);
    return ".";
}

} // namespace velantor::cli
