/*
 * Holds the table that defines tarvel-report's options and the functions that search it or turn it
 * into text. A row is found by using its Option value as an index, so the rows must stand in the
 * enum's order, and a static_assert stops the build when they don't. Choice lists work the same
 * way: the place of a text in its list is later cast to an enum, and the help and the refusal
 * messages are put together from those same lists. The table and its lists are compile-time
 * constants and the functions keep no state, so no call has to come before another.
 */
#include "io/options.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "io/variant_settings.h"
#include "model/schedule.h"
#include "model/utf8.h"

namespace tarvel {

namespace {

// The fields --schedule excludes, since the tiers already carry the prices. The row's `excluded`
// text has a {field} placeholder for the name of the one that was given.
constexpr std::array kPrices = {Field::Label_c1, Field::Label_c2, Field::Label_q};
// --grade takes its key from a file or makes it again.
constexpr std::array kGradeWith = {
    Option::Key,      Option::Generate,      Option::Seed,          Option::Kind,
    Option::Discount, Option::Holding,       Option::Tiers,         Option::Unit,
    Option::Period,   Option::DaysPerPeriod, Option::HoldingPeriod, Option::Currency,
    Option::Chart,    Option::Marks,         Option::Student,       Option::CarryForwardOption,
    Option::Gradebook};

// The choices, each in its enum's order (ExerciseKind, DiscountKind and
// DiscountChoice, HoldingChoice, the decimal separator's texts).
constexpr std::string_view kKinds[] = {"window", "schedule"};
// One list serves two enums: DiscountChoice uses all three entries, DiscountKind the first two.
// "mixed" must therefore stay last, because kDiscountKinds below cuts the list after two entries.
constexpr std::string_view kDiscounts[] = {"all-units", "incremental", "mixed"};
// Used by --holding alone. "mixed" is a request about a set of variants, so it has no counterpart
// among a single schedule's own options.
constexpr std::string_view kHoldings[] = {"constant", "rate", "mixed"};
// The texts are the separators themselves, so a value that matches can be used as it is, without a
// further table from choice to character.
constexpr std::string_view kMarks[] = {",", "."};
// Shared by --period and --holding-period, and through kUnitOptions by the units' reader. Its
// order is also the order of the table of longest periods in io/unit_texts.cpp, which is indexed
// by the same Period value.
constexpr std::string_view kPeriods[] = {"день", "неделя", "месяц", "квартал", "год"};
// In the order of CarryForward in io/options.h: full is 0, half is 1, none is 2. Reordering one
// without the other would change how carried answers are counted while the texts still parse.
constexpr std::string_view kCarries[] = {"full", "half", "none"};
// A schedule's discount in a batch row and an address: one kind or the other.
constexpr std::span<const std::string_view> kDiscountKinds = std::span(kDiscounts).first(2);

// --check gives the verdicts alone: the working and the chart would give
// the steps away (what --reveal shows a step at a time, on request).
constexpr std::array kCheckConflicts = {Option::Explain, Option::Chart};

// Endings are written in lower case and with their dot. HasExtension lowers only the path's end
// before comparing, so an entry such as ".SVG" would match no file at all.
constexpr std::string_view kCharts[] = {".svg", ".png"};
constexpr std::string_view kPdf[] = {".pdf"};
// --key is given with --generate or with --grade, and this one list stands for both, so TakesFile
// accepts the same three endings whichever of them it goes with.
constexpr std::string_view kKeys[] = {".csv", ".xlsx", ".pdf"};
constexpr std::string_view kXml[] = {".xml"};
constexpr std::string_view kCsv[] = {".csv"};

// One row for each option, in the order of the Option enum, which is also the order of the help.
// Members a row leaves out keep their empty defaults, and the functions read meaning into that: no
// `missing` makes a flag, no `help` hides the row, no `extensions` means TakesFile accepts
// nothing. --incremental shows why `missing` decides and not `choices`: it has choices for the
// batch and the address, yet is a flag on the command line. Designated initialisers must follow
// the member order of OptionSpec.
constexpr OptionSpec kOptions[] = {
    {.id = Option::Explain, .name = "--explain", .help = "после ответа - ход решения по шагам"},
    {.id = Option::Chart,
     .name = "--chart",
     .valueName = "ФАЙЛ",
     .missing = "имени файла",
     .help = "график затрат в день, ФАЙЛ .svg или .png",
     .extensions = kCharts,
     .refused = "график пишется только в файл .svg или .png: "},
    {.id = Option::Json, .name = "--json", .help = "всё то же одним объектом JSON"},
    {.id = Option::Batch,
     .name = "--batch",
     .valueName = "ФАЙЛ",
     .missing = "имени файла",
     .help = "варианты из таблицы CSV (заголовок - имена полей среди своих\n"
             "столбцов, строка - вариант; - читает стандартный ввод): та же\n"
             "таблица с ответами, в её кодировке и с её десятичным знаком",
     .alone = true,
     .aloneBecause = "читает поля из таблицы"},
    {.id = Option::DecimalSeparator,
     .name = "--decimal-separator",
     .valueName = ", или .",
     .choices = kMarks,
     .missing = "знака",
     .help = "десятичный знак ответов --batch вместо знака таблицы",
     .needs = Option::Batch,
     .refused = "--decimal-separator - запятая или точка, а не "},
    {.id = Option::Model,
     .name = "--model",
     .valueName = "МОДЕЛЬ",
     .missing = "имени модели",
     .help = "модель задачи: window - окно с одной скидкой (по умолчанию), schedule -\n"
             "шкала цен (с --schedule) или метод из форм вызова выше, его величины -\n"
             "СИМВОЛ=ЧИСЛО (запятая или точка, разряды через пробел, i - и в процентах)"},
    {.id = Option::Schedule,
     .name = "--schedule",
     .valueName = "СТУПЕНИ",
     .missing = "ступеней цен",
     .help = "любая шкала цен вместо Label_c1, Label_c2 и Label_q:\n"
             "ступени ОТ:ЦЕНА через пробел, первая первой (\"0:3 200:2{sep}8\");\n"
             "если первая не с 0, её начало - минимальный заказ",
     .batchColumn = "schedule",
     .addressKey = "tiers",
     .excludes = kPrices,
     .excluded = "с --schedule цены задают ступени: {field} не задаётся"},
    // A flag on the command line; a batch's column and an address's key
    // name the discount's kind.
    {.id = Option::Incremental,
     .name = "--incremental",
     .choices = kDiscountKinds,
     .help = "скидка только на литры сверх начала ступени (без него - на весь заказ)",
     .batchColumn = "discount",
     .addressKey = "discount",
     .needs = Option::Schedule},
    {.id = Option::HoldingRate,
     .name = "--holding-rate",
     .valueName = "ДОЛЯ",
     .missing = "доли",
     .help = "хранение литра в сутки - доля его цены (вместо Label_h): 0{sep}3 или 30%",
     .batchColumn = "holding_rate",
     .addressKey = "rate",
     .needs = Option::Schedule},
    {.id = Option::Unit,
     .name = "--unit",
     .valueName = "ЕДИНИЦА",
     .missing = "единицы",
     .help = "единица товара в шкале вместо литра масла: шт., кг, м³ ...",
     .batchColumn = "unit",
     .addressKey = "unit",
     .needs = Option::Schedule,
     .orNeeds = Option::Generate},
    {.id = Option::Period,
     .name = "--period",
     .choices = kPeriods,
     .missing = "периода",
     .help = "период спроса D, хранения и затрат в шкале (по умолчанию день)",
     .batchColumn = "period",
     .addressKey = "period",
     .needs = Option::Schedule,
     .orNeeds = Option::Generate,
     .refused = "период - {choices}, а не "},
    {.id = Option::DaysPerPeriod,
     .name = "--days-per-period",
     .valueName = "N",
     .missing = "числа рабочих дней",
     .help = "рабочих дней в периоде длиннее дня (по умолчанию неделя 7, месяц 30,\n"
             "квартал 90, год 365); срок L - в днях",
     .batchColumn = "days_per_period",
     .addressKey = "days_per_period",
     .needs = Option::Period},
    {.id = Option::HoldingPeriod,
     .name = "--holding-period",
     .choices = kPeriods,
     .missing = "периода хранения",
     .help = "период h (или i) в шкале и вариантах, если не период спроса\n"
             "(годовая доля при месячном спросе; по умолчанию период --period);\n"
             "ход решения пересчитывает: в году 365 дней, 52 недели, 12 месяцев, 4 квартала",
     .batchColumn = "holding_period",
     .addressKey = "holding_period",
     .needs = Option::Schedule,
     .orNeeds = Option::Generate,
     .refused = "период хранения - {choices}, а не "},
    {.id = Option::Currency,
     .name = "--currency",
     .valueName = "ВАЛЮТА",
     .missing = "валюты",
     .help = "денежная единица в шкале и вариантах вместо $: руб., у.е. ...",
     .batchColumn = "currency",
     .addressKey = "currency",
     .needs = Option::Schedule,
     .orNeeds = Option::Generate},
    {.id = Option::Digits,
     .name = "--digits",
     .valueName = "N",
     .missing = "числа знаков",
     .help = "числа ответа шкалы с N знаками после запятой (без него - все);\n"
             "ход решения и JSON - со всеми",
     .batchColumn = "digits",
     .addressKey = "digits",
     .needs = Option::Schedule},
    {.id = Option::Check,
     .name = "--check",
     .valueName = "ШАГИ",
     .missing = "шагов",
     .help = "проверить свои шаги решения, ИМЯ=ЧИСЛО через пробел (\"ym=559{sep}02 zone=2 y=1000\"):\n"
             "строка на шаг в порядке хода решения - верно, верно при ваших прежних\n"
             "числах, неверно с названной ошибкой; код 0, если все шаги верны",
     .conflicts = kCheckConflicts,
     .conflictsBecause = "проверяет шаги и не сочетается с --explain и --chart: ход решения и график - без --check"},
    {.id = Option::Hint,
     .name = "--hint",
     .help = "с --check - под неверным шагом его формула с вашими числами",
     .needs = Option::Check},
    {.id = Option::Reveal,
     .name = "--reveal",
     .help = "с --check - у неверного шага и его верное число (шаг помечается показанным)",
     .needs = Option::Check},
    {.id = Option::Generate,
     .name = "--generate",
     .valueName = "N",
     .missing = "числа вариантов",
     .help = "N вариантов для класса (от 1 до 500) из зерна: таблица CSV, как её\n"
             "пишет --batch (столбцы variant и seed, поля, ответы); каждый вариант\n"
             "отвечается без сообщений, покрывает свой случай и далёк от других ветвей",
     .alone = true,
     .aloneBecause = "составляет поля сам"},
    {.id = Option::Seed,
     .name = "--seed",
     .valueName = "S",
     .missing = "зерна",
     .help = "зерно, целое от 0; без него берётся новое и печатается",
     .needs = Option::Generate},
    {.id = Option::Kind,
     .name = "--kind",
     .choices = kKinds,
     .missing = "вида",
     .help = "window (по умолчанию) - задача окна с одним порогом; schedule - шкала цен",
     .needs = Option::Generate,
     .refused = "вид вариантов - {choices}, а не "},
    {.id = Option::Discount,
     .name = "--discount",
     .choices = kDiscounts,
     .missing = "вида скидки",
     .help = "скидка шкалы: на весь заказ, сверх порога или поровну того и другого",
     .needs = Option::Generate,
     .refused = "скидка - {choices}, а не "},
    {.id = Option::Holding,
     .name = "--holding",
     .choices = kHoldings,
     .missing = "вида хранения",
     .help = "хранение в шкале: h в $, доля i от цены или поровну того и другого",
     .needs = Option::Generate,
     .refused = "хранение - {choices}, а не "},
    {.id = Option::Tiers,
     .name = "--tiers",
     .valueName = "MIN-MAX",
     .missing = "числа ступеней",
     .help = "ступеней в шкале, от 2 до 5 (по умолчанию 2-4)",
     .needs = Option::Generate},
    {.id = Option::Cards,
     .name = "--cards",
     .valueName = "ФАЙЛ.pdf",
     .missing = "имени файла",
     .help = "карточки вариантов для печати: A4, по четыре на листе",
     .needs = Option::Generate,
     .extensions = kPdf,
     .refused = "карточки пишутся в файл .pdf: "},
    {.id = Option::Key,
     .name = "--key",
     .valueName = "ФАЙЛ",
     .missing = "имени файла",
     .help = "с --generate - ключ учителя: .csv (как печатает --generate), .xlsx или .pdf;\n"
             "с --grade - ключ, по которому проверяются ответы (.csv)",
     .needs = Option::Generate,
     .orNeeds = Option::Grade,
     .extensions = kKeys,
     .refused = "ключ пишется в файл .csv, .xlsx или .pdf: "},
    {.id = Option::Moodle,
     .name = "--moodle",
     .valueName = "ФАЙЛ.xml",
     .missing = "имени файла",
     .help = "тест для Moodle (Moodle XML): вопрос cloze на вариант",
     .needs = Option::Generate,
     .extensions = kXml,
     .refused = "тест Moodle пишется в файл .xml: "},
    {.id = Option::Site,
     .name = "--site",
     .valueName = "АДРЕС",
     .missing = "адреса",
     .help = "с --cards - где лежат страницы (https://...): карточка печатает адрес\n"
             "своей проверки «Проверить себя» (без него - имя страницы и запрос)",
     .needs = Option::Cards},
    {.id = Option::Grade,
     .name = "--grade",
     .valueName = "ОТВЕТЫ.csv",
     .missing = "имени файла",
     .help = "проверить ответы класса (столбец variant и столбцы y, R, t или c, j, t0)\n"
             "по ключу --key или по --generate N --seed S: та же таблица с оценкой\n"
             "каждого ответа (ошибка названа, где она типична), баллом и сводкой;\n"
             "с --chart ФАЙЛ - сводка столбиками",
     .alone = true,
     .aloneBecause = "читает ответы из таблицы",
     .alsoWith = kGradeWith},
    {.id = Option::Marks,
     .name = "--marks",
     .valueName = "П3,П4,П5",
     .missing = "порогов",
     .help = "с --grade - оценка по пятибалльной шкале в столбце «оценка»: с какого\n"
             "процента верных ответов ставится 3, 4 и 5 (например 50,70,85)",
     .needs = Option::Grade,
     .refused = "--marks: три порога в процентах по возрастанию, от 0 до 100, например 50,70,85: "},
    {.id = Option::Student,
     .name = "--student",
     .valueName = "СТОЛБЕЦ",
     .missing = "имени столбца",
     .help = "с --grade - столбец, который называет ученика (без него - первый из Email,\n"
             "Адрес электронной почты, E-mail, Email address, ФИО, Фамилия и имя,\n"
             "Ученик, Студент, Full name, Name, Student): его более поздняя строка\n"
             "заменяет прежние",
     .needs = Option::Grade},
    {.id = Option::CarryForwardOption,
     .name = "--carry-forward",
     .choices = kCarries,
     .missing = "вида",
     .help = "с --grade - ответ, верный при своих прежних ответах ученика (\"верно при\n"
             "ваших y и R\"): full - засчитан, half - за полбалла, none - не засчитан\n"
             "(по умолчанию full)",
     .needs = Option::Grade,
     .refused = "--carry-forward: {choices}, а не "},
    {.id = Option::Gradebook,
     .name = "--gradebook",
     .valueName = "ФАЙЛ.csv",
     .missing = "имени файла",
     .help = "с --grade - журнал оценок для импорта в Moodle (CSV, UTF-8, запятая):\n"
             "строка на ученика (заменённые строки не входят) - адрес электронной\n"
             "почты (без него - столбец --student), процент с точкой, отзыв с ошибками",
     .needs = Option::Grade,
     .extensions = kCsv,
     .refused = "журнал оценок пишется в файл .csv: "},
    {.id = Option::Help, .name = "--help", .alias = "-h"},
};

// A choice's place is its enum's value.
static_assert(kKinds[static_cast<std::size_t>(ExerciseKind::Schedule)] == "schedule");
// DiscountKind and DiscountChoice are separate enums that index the same list, so each needs its
// own check that Incremental is at place 1.
static_assert(kDiscounts[static_cast<std::size_t>(DiscountKind::Incremental)] == "incremental");
static_assert(kDiscounts[static_cast<std::size_t>(DiscountChoice::Incremental)] == "incremental");
// Pins the end of the list too: with Incremental at 1 and Mixed at its own place, an entry
// inserted between them in the list alone would fail here.
static_assert(kDiscounts[static_cast<std::size_t>(DiscountChoice::Mixed)] == "mixed");
// The check is on a middle or last value, not the first, because an inserted or swapped entry is
// what would shift it.
static_assert(kHoldings[static_cast<std::size_t>(HoldingChoice::Rate)] == "rate");
static_assert(kHoldings[static_cast<std::size_t>(HoldingChoice::Mixed)] == "mixed");
// Year is the last period, so a text added to or dropped from the list ahead of it moves "год"
// away from its value and stops the build.
static_assert(kPeriods[static_cast<std::size_t>(Period::Year)] == "год");
// None is the last value of CarryForward, so this catches an entry inserted or dropped before it.
static_assert(kCarries[static_cast<std::size_t>(CarryForward::None)] == "none");

// OptionOf finds an option at its place.
constexpr bool InTheirOwnOrder() {
    // Compares each row's id with its index. If the row of Json (2) were left out, Batch (3) would
    // stand at place 2 and the function would return false.
    for (std::size_t i = 0; i < std::size(kOptions); ++i) {
        if (static_cast<std::size_t>(kOptions[i].id) != i) return false;
    }
    return true;
}
// Without this check a misplaced row would still compile, and OptionOf would quietly hand back
// another option's name, texts and rules.
static_assert(InTheirOwnOrder());

// Replaces each occurrence of `what` in place. `what` must not be empty: an empty text is found at
// any position, so the loop would never end.
void Replace(std::string& text, std::string_view what, std::string_view with) {
    // The search goes on after the inserted text, not at its start. OptionsHelp replaces "\n" with
    // a text that begins with "\n", which would otherwise be found again forever.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

}  // namespace

std::span<const OptionSpec> Options() { return kOptions; }

// A plain index with no bounds check. It relies on InTheirOwnOrder for the right row and on `id`
// being one of the enum's named values.
const OptionSpec& OptionOf(Option id) { return kOptions[static_cast<std::size_t>(id)]; }

// Gives an explicit valueName priority over the choices, so --decimal-separator shows ", или ."
// and not its two marks joined by a bar.
std::string ValueName(const OptionSpec& option) {
    // A flag returns here with an empty text even if it has choices. For --incremental this keeps
    // "all-units|incremental" out of the help, where it would look like a value to type.
    if (!option.valueName.empty() || !TakesValue(option)) return std::string(option.valueName);
    std::string name;
    for (const std::string_view choice : option.choices) {
        // The bar goes before each choice but the first, so --kind gives "window|schedule" with
        // none at either end.
        if (!name.empty()) name += '|';
        name += choice;
    }
    return name;
}

std::optional<std::size_t> ChoiceIndex(const OptionSpec& option, std::string_view text) {
    return ChoiceIndex(option.choices, text);
}

// The comparison is exact, byte for byte: case, spaces and abbreviations are not forgiven. An
// empty text gives none, as long as no list has an empty entry.
std::optional<std::size_t> ChoiceIndex(std::span<const std::string_view> choices, std::string_view text) {
    const auto at = std::find(choices.begin(), choices.end(), text);
    if (at == choices.end()) return std::nullopt;
    // The distance from the start is the value callers cast to the enum: "квартал" among the
    // periods gives 3.
    return static_cast<std::size_t>(at - choices.begin());
}

namespace {

std::string InWords(std::span<const std::string_view> choices) {
    std::string words;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        // The last choice is joined by " или " and the earlier ones by commas. Two choices give
        // "window или schedule"; three give "all-units, incremental или mixed". A single choice
        // stands alone, and an empty list gives an empty text.
        if (i > 0) words += i + 1 == choices.size() ? " или " : ", ";
        words += choices[i];
    }
    return words;
}

}  // namespace

std::string ChoicesInWords(const OptionSpec& option) { return InWords(option.choices); }

// Reads digits from left to right and gives none for an empty text, for a character that is not a
// digit, or for a value above `most`. Leading zeros are accepted, so a caller that minds them has
// to limit the length itself.
std::optional<std::uint64_t> WholeNumber(std::string_view text, std::uint64_t most) {
    // Twenty digits are enough for the largest 64-bit value, 18446744073709551615. The limit
    // therefore turns away only longer texts, which are too large or padded with zeros.
    if (text.empty() || text.size() > 20) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests value * 10 + digit against `most` before computing it, so the product cannot
        // overflow. With `most` 365 and value 36, digit 5 passes as 360 / 10 is 36, while digit 6
        // fails as 359 / 10 is 35. The first condition must come first: with digit above `most`,
        // the unsigned subtraction would wrap to a huge number.
        if (digit > most || value > (most - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

std::string Refused(const OptionSpec& option, std::string_view value) {
    return Refused(option.refused, option.choices, value);
}

// Takes the texts apart from an OptionSpec so that the units' reader can build the same message
// from UnitOptions, without touching the table.
std::string Refused(std::string_view refused, std::span<const std::string_view> choices, std::string_view value) {
    std::string message(refused);
    // Only the first {choices} is filled in, and a text without it is used as it stands, as for
    // file names. For --kind the result reads "вид вариантов - window или schedule, а не " and
    // then the value.
    if (const std::size_t at = message.find("{choices}"); at != std::string::npos) {
        message.replace(at, std::string_view("{choices}").size(), InWords(choices));
    }
    // The value follows directly, so a `refused` text has to bring its own closing space.
    return message + Quoted(value);
}

namespace {

// The same lookup as OptionOf, but constexpr: kUnitOptions below is a constant expression and
// cannot call an ordinary function.
constexpr const OptionSpec& At(Option id) { return kOptions[static_cast<std::size_t>(id)]; }
// The initialisers go by position and must follow the members of UnitOptionTexts. Seven of the
// eight are string views, so swapping two would compile and give, say, the unit's text under the
// currency's key.
constexpr UnitOptionTexts kUnitOptions{At(Option::Period).choices,           At(Option::Period).refused,
                                       At(Option::HoldingPeriod).refused,    At(Option::Unit).addressKey,
                                       At(Option::Period).addressKey,        At(Option::DaysPerPeriod).addressKey,
                                       At(Option::HoldingPeriod).addressKey, At(Option::Currency).addressKey};

}  // namespace

const UnitOptionTexts& UnitOptions() { return kUnitOptions; }

// Compares only the end of the path, with `extension` expected in lower case: "Plan.PDF" matches
// ".pdf".
bool HasExtension(std::string_view path, std::string_view extension) {
    // Keeps the subtraction in the next line from wrapping below zero when the path is shorter
    // than the extension.
    if (path.size() < extension.size()) return false;
    std::string end(path.substr(path.size() - extension.size()));
    for (char& c : end) {
        // Lowers only the letters A to Z, independently of the locale. Bytes of Cyrillic or other
        // multi-byte text are left as they are.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return end == extension;
}

// An option without a list of extensions gives false for any path, so this is a question to ask
// only of options that have one.
bool TakesFile(const OptionSpec& option, std::string_view path) {
    return std::any_of(option.extensions.begin(), option.extensions.end(),
                       [&](std::string_view extension) { return HasExtension(path, extension); });
}

// Builds one entry for each listed option in table order. `separator` takes the place of {sep}, so
// the sample numbers in the help are written as the program reads them: "0:3 200:2,8" with a
// comma.
std::string OptionsHelp(std::string_view separator) {
    // "  --name VALUE" in a column 14 characters wide (two spaces after a
    // longer one), the help beside it, its further lines under it.
    constexpr std::size_t kColumn = 14;
    // Two spaces of margin and the 14 of the column: further lines start at character 16, where
    // the help's first line starts after a short head.
    const std::string indent(2 + kColumn, ' ');
    std::string help;
    // Strings are appended piece by piece: GCC 12 warns falsely of a literal
    // plus a string at -O3 (bug 105329).
    for (const OptionSpec& option : kOptions) {
        // --help has no help text of its own, and this is what leaves it out of the list.
        if (option.help.empty()) continue;
        std::string head(option.name);
        if (const std::string value = ValueName(option); !value.empty()) {
            head += ' ';
            head += value;
        }
        // Counted in characters, not bytes, as value names are Cyrillic: "--chart ФАЙЛ" is 12
        // characters but 16 bytes, and by bytes it would lose its padding.
        const std::size_t width = Characters(head);
        // A head of 12 gets two spaces to fill the column. One of exactly 14 would get none and
        // run into its help, so from 14 on it gets two fixed spaces instead, and its first line
        // starts further right than the rest.
        head += width < kColumn ? std::string(kColumn - width, ' ') : "  ";
        std::string text(option.help);
        Replace(text, "{sep}", separator);
        // Also applies to line breaks in the middle of a sentence: the table's texts hold bare
        // "\n" and get their indent only here, so the column can be changed in one place.
        Replace(text, "\n", "\n" + indent);
        help += "  ";
        help += head;
        help += text;
        help += '\n';
    }
    return help;
}

}  // namespace tarvel
