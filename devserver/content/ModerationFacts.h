#pragma once
// Facts of moderation, shared by the generator (which writes "gagPeriods", "gagReasons",
// "punishmentTypes", "punishmentTpls", the "punishmentType" enum group, the moderators' forum
// links and the mentors' prepared answers) and the double (which decides punishments, gags,
// buy-outs and the mentors' answers from them).

namespace qm::devcontent {

struct GagPeriodFacts {
    int id;
    const char* title;
    int seconds;
};

constexpr GagPeriodFacts kGagPeriods[] = {
    {1, "5 минут", 300},
    {2, "1 час", 3600},
    {3, "1 день", 86400},
};

struct GagReasonFacts {
    int id;
    const char* text;
    int periodId;
};

constexpr GagReasonFacts kGagReasons[] = {
    {1, "Флуд", 1},
    {2, "Реклама", 2},
    {3, "Оскорбления", 3},
};

struct PunishmentTypeFacts {
    int id;
    int code;
    const char* title;
    const char* icon;  // served
};

constexpr int kPunishmentPrison = 1;    // "enum" "punishmentType" "prison"
constexpr int kPunishmentShackles = 2;  // "enum" "punishmentType" "shackles"

constexpr PunishmentTypeFacts kPunishmentTypes[] = {
    {kPunishmentPrison, 1, "Темница", "files/punishments/prison.png"},
    {kPunishmentShackles, 2, "Оковы должника", "files/punishments/shackles.png"},
};

struct PunishmentTplFacts {
    int id;
    int type;
    const char* reason;
    int buyout;     // 0: no buy-out
    int moneyType;  // the "moneyType" enum value (1 game money, 2 real)
};

constexpr PunishmentTplFacts kPunishmentTpls[] = {
    {1, kPunishmentPrison, "Нарушение правил", 300, 1},
    {2, kPunishmentShackles, "Долг", 5, 2},
    {3, kPunishmentPrison, "Грубое нарушение", 0, 1},
};

/// The largest buy-out the full punishment form may set.
constexpr int kMaxPunishmentBuyout = 100000;

/// The moderators' forum sections of the two factions, relative to the game site.
constexpr const char* kGuardForumSadar = "/forum/sadar";
constexpr const char* kGuardForumValor = "/forum/valor";
constexpr int kGuardForumUrlIds[] = {94400, 94401};

inline const PunishmentTplFacts* findPunishmentTpl(int id) {
    for (const PunishmentTplFacts& tpl : kPunishmentTpls)
        if (tpl.id == id) return &tpl;
    return nullptr;
}

inline const PunishmentTypeFacts* findPunishmentType(int id) {
    for (const PunishmentTypeFacts& type : kPunishmentTypes)
        if (type.id == id) return &type;
    return nullptr;
}

// ---- mentors ----
struct MentorAnswerFacts {
    int id;
    const char* title;
    const char* answer;
};

/// "mentorAnswers": the mentors' prepared answers.
constexpr MentorAnswerFacts kMentorAnswers[] = {
    {1, "Приветствие", "Здравствуйте! Хранители мудрости помогут вам."},
    {2, "Справка", "Ответ на ваш вопрос есть в справке игры."},
};

/// "partySettings" "mentorsTicketTTL": how long a question stays open, seconds.
constexpr int kMentorsTicketTtl = 3600;
/// How long an invitation into the mentors stands, seconds.
constexpr int kMentorsRequestSeconds = 60;
/// The longest question, bytes.
constexpr int kMentorsQuestionBytes = 2000;
/// The support address of "settings" "zendesk", a path on the double's site.
constexpr const char* kSupportReportPath = "/support/report";

inline const MentorAnswerFacts* findMentorAnswer(int id) {
    for (const MentorAnswerFacts& answer : kMentorAnswers)
        if (answer.id == id) return &answer;
    return nullptr;
}

}  // namespace qm::devcontent
