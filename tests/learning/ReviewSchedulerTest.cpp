/*
 * Replays fixed histories of answers through ReviewScheduler and compares the card after each
 * answer with stored reference values, then checks what the schedule rests on: the start of the
 * day, the interval model, the phase rule and the conversion of epoch times to wall-clock times. A
 * wall-clock time is a count of seconds that shows the learner's clock when it is broken down as
 * if it were UTC. The tables pass through expectSequence, whose caller chooses how their texts
 * become such counts, so the same history can run by plain calendar arithmetic or through a real
 * time zone. Tests that need a zone hold a test::TimeZone while they convert.
 */
#include "learning/ReviewScheduler.h"
#include "learning/LocalDay.h"
#include "learning/WallClock.h"
#include "support/TimeZone.h"

#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace sumire {
namespace {

// One answer and the card after it, as the reference scheduler (ts-fsrs 5.4.2, default parameters, no fuzz)
// gives them. Times are wall-clock times; the reference was given each one 4 hours earlier as UTC, so that its
// dates are the learner's days, and its due times are shown 4 hours later again.
struct Step {
    // Written as "YYYY-MM-DD HH:MM:SS", the form that wallOf and readLocalTime both read. Within a
    // sequence the times only go forward, because each answer is applied to the card left by the
    // one before.
    const char* time;
    // The only mark there is. A wrong first answer brings the card back after 1 minute and a right
    // one after 10; a wrong answer in review starts relearning, which also waits 10 minutes.
    bool right;
    // The state after the answer, not before it. A right first answer gives Learning and a second
    // one Review; after a wrong first answer two right ones are needed, as "again good good"
    // shows.
    ReviewState state;
    // Measured in days: the time after which recall has fallen to 90 percent. At a retention of
    // 0.9 the interval is therefore close to it, as with 14.91 days, which give a due time 15 days
    // on, but it is never less than one day: 0.284 still gives a full day.
    double stability;
    // Set by the first answer and then moved by each later one. In these tables a right answer
    // lowers it a little, from 2.1181 to 2.1112, and a wrong one in review raises it, from 2.1112
    // to 7.3922.
    double difficulty;
    // Compared as text with the card's due time, to the second. Intervals in review are whole
    // days, so the hour and minute are those of the answer; learning steps add minutes instead.
    const char* due;
};

// The whole life of one card, from its first answer on. The steps cannot be run singly or in
// another order, since every expected value depends on all the answers before it.
struct Sequence {
    // Shown in failure messages, and also checked by the summer time test to make sure that it
    // picked the right entry.
    const char* name;
    // The share of recall at which a review falls due. It changes the interval, not the memory:
    // with a stability of 2.3065 days the next review comes after 2 days at 0.9, but after 21 days
    // at 0.7.
    double retention;
    // The gaps count in the learner's days, which start at four, not in hours. In "the day starts
    // at four" the answers at 03:50 and 04:00 fall on two days and raise the stability from 2.3065
    // to 7.3153; in "lapses" two answers equally far apart on one day leave it at 2.3065.
    std::vector<Step> steps;
};

// The entry on summer time has to stay the last, because CountsOnTheLocalClockAcrossSummerTime
// takes it by position. The due times are not always the rounded stability, so they cannot be
// worked out from that column: on 2026-03-02 the answers at 12:00 and 18:00 both leave 7.31918604,
// yet the first is due after 7 days and the second after 8.
const Sequence kSequences[] = {
    {"again good good",
     0.9,
     {
         {"2026-01-05 09:00:00", false, ReviewState::Learning, 0.212000000000, 6.41330000000, "2026-01-05 09:01:00"},
         {"2026-01-05 09:01:00", true, ReviewState::Learning, 0.246689190000, 6.40211507000, "2026-01-05 09:11:00"},
         {"2026-01-05 09:11:00", true, ReviewState::Review, 0.284206360000, 6.39094132000, "2026-01-06 09:11:00"},
         {"2026-01-07 09:30:00", true, ReviewState::Review, 2.83275337000, 6.37977875000, "2026-01-10 09:30:00"},
         {"2026-01-16 20:00:00", true, ReviewState::Review, 14.9122415100, 6.36862734000, "2026-01-31 20:00:00"},
     }},
    {"lapses",
     0.9,
     {
         {"2026-02-01 10:00:00", true, ReviewState::Learning, 2.30650000000, 2.11810397000, "2026-02-01 10:10:00"},
         {"2026-02-01 10:10:00", true, ReviewState::Review, 2.30650000000, 2.11121424000, "2026-02-03 10:10:00"},
         {"2026-02-03 10:00:00", false, ReviewState::Relearning, 0.607701660000, 7.39223814000, "2026-02-03 10:10:00"},
         {"2026-02-03 10:10:00", false, ReviewState::Relearning, 0.222946800000, 9.12807478000, "2026-02-03 10:20:00"},
         {"2026-02-03 10:20:00", true, ReviewState::Review, 0.258569180000, 9.11417507000, "2026-02-04 10:20:00"},
         {"2026-02-04 11:00:00", true, ReviewState::Review, 0.998629520000, 9.10028926000, "2026-02-06 11:00:00"},
         {"2026-02-10 08:00:00", false, ReviewState::Relearning, 0.395357430000, 9.68949956000, "2026-02-10 08:10:00"},
         {"2026-02-10 08:15:00", true, ReviewState::Review, 0.441565490000, 9.67503843000, "2026-02-11 08:15:00"},
         {"2026-02-12 08:00:00", false, ReviewState::Relearning, 0.190245260000, 9.87841571000, "2026-02-12 08:10:00"},
     }},
    {"early late same day",
     0.9,
     {
         {"2026-03-01 12:00:00", true, ReviewState::Learning, 2.30650000000, 2.11810397000, "2026-03-01 12:10:00"},
         {"2026-03-01 12:10:00", true, ReviewState::Review, 2.30650000000, 2.11121424000, "2026-03-03 12:10:00"},
         {"2026-03-02 12:00:00", true, ReviewState::Review, 7.31918604000, 2.10433140000, "2026-03-09 12:00:00"},
         {"2026-03-02 18:00:00", true, ReviewState::Review, 7.31918604000, 2.09745544000, "2026-03-10 18:00:00"},
         {"2026-03-05 07:00:00", true, ReviewState::Review, 19.8566671400, 2.09058635000, "2026-03-25 07:00:00"},
         {"2026-04-30 23:00:00", true, ReviewState::Review, 130.714098330, 2.08372413000, "2026-09-08 23:00:00"},
         {"2026-04-30 23:30:00", false, ReviewState::Relearning, 33.6779816800, 7.38320232000, "2026-04-30 23:40:00"},
         {"2026-05-01 09:00:00", true, ReviewState::Review, 35.2299718000, 7.37104749000, "2026-06-05 09:00:00"},
     }},
    {"the day starts at four",
     0.9,
     {
         {"2026-06-10 03:50:00", true, ReviewState::Learning, 2.30650000000, 2.11810397000, "2026-06-10 04:00:00"},
         {"2026-06-10 04:00:00", true, ReviewState::Review, 7.31530068000, 2.11121424000, "2026-06-17 04:00:00"},
         {"2026-06-11 03:59:59", true, ReviewState::Review, 7.31530068000, 2.10433140000, "2026-06-19 03:59:59"},
         {"2026-06-11 04:00:00", true, ReviewState::Review, 11.9946474500, 2.09745544000, "2026-06-23 04:00:00"},
         {"2026-06-14 03:00:00", true, ReviewState::Review, 20.5039093500, 2.09058635000, "2026-07-05 03:00:00"},
     }},
    {"a year",
     0.9,
     {
         {"2026-01-01 08:00:00", true, ReviewState::Learning, 2.30650000000, 2.11810397000, "2026-01-01 08:10:00"},
         {"2026-01-01 08:40:00", true, ReviewState::Review, 2.30650000000, 2.11121424000, "2026-01-03 08:40:00"},
         {"2026-01-03 09:10:00", false, ReviewState::Relearning, 0.607701660000, 7.39223814000, "2026-01-03 09:20:00"},
         {"2026-01-03 09:50:00", true, ReviewState::Review, 0.659797620000, 7.38007427000, "2026-01-04 09:50:00"},
         {"2026-01-04 10:20:00", true, ReviewState::Review, 2.48923331000, 7.36792257000, "2026-01-07 10:20:00"},
         {"2026-01-07 10:50:00", true, ReviewState::Review, 7.25685472000, 7.35578302000, "2026-01-14 10:50:00"},
         {"2026-01-14 11:20:00", true, ReviewState::Review, 17.2365798300, 7.34365561000, "2026-01-31 11:20:00"},
         {"2026-01-31 11:50:00", false, ReviewState::Relearning, 1.76999924000, 9.11210604000, "2026-01-31 12:00:00"},
         {"2026-01-31 12:30:00", true, ReviewState::Review, 1.79119804000, 9.09822230000, "2026-02-02 12:30:00"},
         {"2026-02-02 13:00:00", true, ReviewState::Review, 3.59137030000, 9.08435245000, "2026-02-06 13:00:00"},
         {"2026-02-06 13:30:00", true, ReviewState::Review, 6.82356172000, 9.07049647000, "2026-02-13 13:30:00"},
         {"2026-02-13 14:00:00", true, ReviewState::Review, 12.0693383600, 9.05665434000, "2026-02-25 14:00:00"},
         {"2026-02-25 14:30:00", true, ReviewState::Review, 20.3799739400, 9.04282605000, "2026-03-17 14:30:00"},
         {"2026-03-17 15:00:00", true, ReviewState::Review, 33.2110752600, 9.02901159000, "2026-04-19 15:00:00"},
         {"2026-04-19 15:30:00", true, ReviewState::Review, 52.7967945600, 9.01521095000, "2026-06-11 15:30:00"},
         {"2026-06-11 16:00:00", false, ReviewState::Relearning, 2.83048590000, 9.66153491000, "2026-06-11 16:10:00"},
         {"2026-06-11 16:40:00", true, ReviewState::Review, 2.83048590000, 9.64710174000, "2026-06-14 16:40:00"},
         {"2026-06-14 17:10:00", true, ReviewState::Review, 4.63839623000, 9.63268301000, "2026-06-19 17:10:00"},
         {"2026-06-19 17:40:00", false, ReviewState::Relearning, 0.883958300000, 9.86449377000, "2026-06-19 17:50:00"},
         {"2026-06-19 18:20:00", true, ReviewState::Review, 0.936361870000, 9.84985765000, "2026-06-20 18:20:00"},
         {"2026-06-20 18:50:00", true, ReviewState::Review, 1.55097999000, 9.83523616000, "2026-06-22 18:50:00"},
         {"2026-06-22 19:20:00", true, ReviewState::Review, 2.63005929000, 9.82062929000, "2026-06-25 19:20:00"},
         {"2026-06-25 19:50:00", true, ReviewState::Review, 4.19058712000, 9.80603703000, "2026-06-30 19:50:00"},
         {"2026-06-30 20:20:00", false, ReviewState::Relearning, 0.841102150000, 9.92147406000, "2026-06-30 20:30:00"},
         {"2026-06-30 21:00:00", true, ReviewState::Review, 0.893883350000, 9.90678096000, "2026-07-01 21:00:00"},
         {"2026-07-01 21:30:00", true, ReviewState::Review, 1.47447233000, 9.89210255000, "2026-07-03 21:30:00"},
         {"2026-07-03 22:00:00", true, ReviewState::Review, 2.49228624000, 9.87743882000, "2026-07-06 22:00:00"},
         {"2026-07-06 22:30:00", true, ReviewState::Review, 3.96607920000, 9.86278975000, "2026-07-10 22:30:00"},
         {"2026-07-10 23:00:00", true, ReviewState::Review, 5.90944591000, 9.84815533000, "2026-07-16 23:00:00"},
         {"2026-07-16 23:30:00", true, ReviewState::Review, 8.66692228000, 9.83353554000, "2026-07-25 23:30:00"},
         {"2026-07-26 00:00:00", true, ReviewState::Review, 12.5712035000, 9.81893037000, "2026-08-08 00:00:00"},
         {"2026-08-08 00:30:00", false, ReviewState::Relearning, 1.50337362000, 9.92571202000, "2026-08-08 00:40:00"},
         {"2026-08-08 01:10:00", true, ReviewState::Review, 1.53781140000, 9.91101468000, "2026-08-10 01:10:00"},
         {"2026-08-10 01:40:00", true, ReviewState::Review, 2.54529099000, 9.89633203000, "2026-08-13 01:40:00"},
         {"2026-08-13 02:10:00", false, ReviewState::Relearning, 0.611591570000, 9.95115341000, "2026-08-13 02:20:00"},
         {"2026-08-13 02:50:00", true, ReviewState::Review, 0.663742270000, 9.93643063000, "2026-08-14 02:50:00"},
         {"2026-08-14 03:20:00", true, ReviewState::Review, 1.20185434000, 9.92172257000, "2026-08-16 03:20:00"},
         {"2026-08-16 03:50:00", true, ReviewState::Review, 2.15509308000, 9.90702922000, "2026-08-19 03:50:00"},
         {"2026-08-19 04:20:00", true, ReviewState::Review, 3.83678734000, 9.89235056000, "2026-08-23 04:20:00"},
         {"2026-08-23 04:50:00", false, ReviewState::Relearning, 0.784028490000, 9.94984473000, "2026-08-23 05:00:00"},
         {"2026-08-23 05:30:00", true, ReviewState::Review, 0.837089630000, 9.93512325000, "2026-08-24 05:30:00"},
         {"2026-08-24 06:00:00", true, ReviewState::Review, 1.39734320000, 9.92041650000, "2026-08-26 06:00:00"},
         {"2026-08-26 06:30:00", true, ReviewState::Review, 2.37986427000, 9.90572445000, "2026-08-29 06:30:00"},
         {"2026-08-29 07:00:00", true, ReviewState::Review, 3.80635942000, 9.89104709000, "2026-09-02 07:00:00"},
         {"2026-09-02 07:30:00", true, ReviewState::Review, 5.69184125000, 9.87638441000, "2026-09-08 07:30:00"},
         {"2026-09-08 08:00:00", true, ReviewState::Review, 8.36922096000, 9.86173639000, "2026-09-16 08:00:00"},
         {"2026-09-16 08:30:00", true, ReviewState::Review, 11.8568436800, 9.84710302000, "2026-09-28 08:30:00"},
         {"2026-09-28 09:00:00", false, ReviewState::Relearning, 1.45676022000, 9.93497218000, "2026-09-28 09:10:00"},
         {"2026-09-28 09:40:00", true, ReviewState::Review, 1.49322170000, 9.92026558000, "2026-09-29 09:40:00"},
         {"2026-09-29 10:10:00", true, ReviewState::Review, 2.09548610000, 9.90557368000, "2026-10-02 10:10:00"},
         {"2026-10-02 10:40:00", false, ReviewState::Relearning, 0.549072730000, 9.95419108000, "2026-10-02 10:50:00"},
         {"2026-10-02 11:20:00", true, ReviewState::Review, 0.600135590000, 9.93946526000, "2026-10-03 11:20:00"},
         {"2026-10-03 11:50:00", true, ReviewState::Review, 1.12615258000, 9.92475416000, "2026-10-05 11:50:00"},
         {"2026-10-05 12:20:00", true, ReviewState::Review, 2.06372068000, 9.91005778000, "2026-10-08 12:20:00"},
         {"2026-10-08 12:50:00", true, ReviewState::Review, 3.45055028000, 9.89537609000, "2026-10-12 12:50:00"},
         {"2026-10-12 13:20:00", false, ReviewState::Relearning, 0.743230480000, 9.95083920000, "2026-10-12 13:30:00"},
         {"2026-10-12 14:00:00", true, ReviewState::Review, 0.796325710000, 9.93611673000, "2026-10-13 14:00:00"},
         {"2026-10-13 14:30:00", true, ReviewState::Review, 1.35180263000, 9.92140898000, "2026-10-15 14:30:00"},
         {"2026-10-15 15:00:00", true, ReviewState::Review, 2.32750215000, 9.90671594000, "2026-10-18 15:00:00"},
         {"2026-10-18 15:30:00", true, ReviewState::Review, 3.74765177000, 9.89203759000, "2026-10-22 15:30:00"},
         {"2026-10-22 16:00:00", true, ReviewState::Review, 5.62769863000, 9.87737392000, "2026-10-28 16:00:00"},
         {"2026-10-28 16:30:00", true, ReviewState::Review, 8.29883102000, 9.86272492000, "2026-11-05 16:30:00"},
         {"2026-11-05 17:00:00", true, ReviewState::Review, 11.7801317300, 9.84809056000, "2026-11-17 17:00:00"},
         {"2026-11-17 17:30:00", false, ReviewState::Relearning, 1.45314274000, 9.93529677000, "2026-11-17 17:40:00"},
         {"2026-11-17 18:10:00", true, ReviewState::Review, 1.48975738000, 9.92058984000, "2026-11-18 18:10:00"},
         {"2026-11-18 18:40:00", true, ReviewState::Review, 2.09176288000, 9.90589762000, "2026-11-21 18:40:00"},
         {"2026-11-21 19:10:00", false, ReviewState::Relearning, 0.548522250000, 9.95429756000, "2026-11-21 19:20:00"},
         {"2026-11-21 19:50:00", true, ReviewState::Review, 0.599573490000, 9.93957163000, "2026-11-22 19:50:00"},
         {"2026-11-22 20:20:00", true, ReviewState::Review, 1.12543614000, 9.92486043000, "2026-11-24 20:20:00"},
         {"2026-11-24 20:50:00", true, ReviewState::Review, 2.06278199000, 9.91016394000, "2026-11-27 20:50:00"},
         {"2026-11-27 21:20:00", true, ReviewState::Review, 3.44936152000, 9.89548215000, "2026-12-01 21:20:00"},
         {"2026-12-01 21:50:00", false, ReviewState::Relearning, 0.743100000000, 9.95087406000, "2026-12-01 22:00:00"},
         {"2026-12-01 22:30:00", true, ReviewState::Review, 0.796195110000, 9.93615156000, "2026-12-02 22:30:00"},
         {"2026-12-02 23:00:00", true, ReviewState::Review, 1.35163952000, 9.92144378000, "2026-12-04 23:00:00"},
         {"2026-12-04 23:30:00", true, ReviewState::Review, 2.32728580000, 9.90675071000, "2026-12-07 23:30:00"},
         {"2026-12-08 00:00:00", true, ReviewState::Review, 3.74736887000, 9.89207233000, "2026-12-12 00:00:00"},
         {"2026-12-12 00:30:00", true, ReviewState::Review, 5.62733839000, 9.87740863000, "2026-12-18 00:30:00"},
         {"2026-12-18 01:00:00", true, ReviewState::Review, 8.29836614000, 9.86275959000, "2026-12-26 01:00:00"},
         {"2026-12-26 01:30:00", true, ReviewState::Review, 11.7795384600, 9.84812520000, "2027-01-07 01:30:00"},
     }},
    {"retention 70",
     0.7,
     {
         {"2026-01-01 21:00:00", true, ReviewState::Learning, 2.30650000000, 2.11810397000, "2026-01-01 21:10:00"},
         {"2026-01-01 22:40:00", true, ReviewState::Review, 2.30650000000, 2.11121424000, "2026-01-22 22:40:00"},
         {"2026-01-23 00:10:00", true, ReviewState::Review, 33.3643182200, 2.10433140000, "2026-11-29 00:10:00"},
         {"2026-11-29 01:40:00", true, ReviewState::Review, 323.597771250, 2.09745544000, "2035-02-21 01:40:00"},
     }},
    {"retention 97",
     0.97,
     {
         {"2026-01-01 21:00:00", true, ReviewState::Learning, 2.30650000000, 2.11810397000, "2026-01-01 21:10:00"},
         {"2026-01-02 07:10:00", true, ReviewState::Review, 7.31530068000, 2.11121424000, "2026-01-04 07:10:00"},
         {"2026-01-04 17:10:00", false, ReviewState::Relearning, 1.12034081000, 7.39223814000, "2026-01-04 17:20:00"},
         {"2026-01-05 03:20:00", true, ReviewState::Review, 1.16839602000, 7.38007427000, "2026-01-06 03:20:00"},
         {"2026-01-06 13:20:00", true, ReviewState::Review, 4.34978424000, 7.36792257000, "2026-01-08 13:20:00"},
         {"2026-01-08 23:20:00", true, ReviewState::Review, 7.99946025000, 7.35578302000, "2026-01-10 23:20:00"},
         {"2026-01-11 09:20:00", true, ReviewState::Review, 13.1246357800, 7.34365561000, "2026-01-14 09:20:00"},
         {"2026-01-14 19:20:00", true, ReviewState::Review, 18.1512657300, 7.33154032000, "2026-01-19 19:20:00"},
         {"2026-01-20 05:20:00", false, ReviewState::Relearning, 1.65136109000, 9.10812382000, "2026-01-20 05:30:00"},
         {"2026-01-20 15:30:00", true, ReviewState::Review, 1.67878544000, 9.09424407000, "2026-01-21 15:30:00"},
         {"2026-01-22 01:30:00", true, ReviewState::Review, 2.74767116000, 9.08037820000, "2026-01-24 01:30:00"},
         {"2026-01-24 11:30:00", true, ReviewState::Review, 5.30296037000, 9.06652619000, "2026-01-26 11:30:00"},
         {"2026-01-26 21:30:00", true, ReviewState::Review, 7.24267417000, 9.05268803000, "2026-01-28 21:30:00"},
         {"2026-01-29 07:30:00", true, ReviewState::Review, 9.98535370000, 9.03886371000, "2026-02-01 07:30:00"},
         {"2026-02-01 17:30:00", false, ReviewState::Relearning, 1.21303251000, 9.66930940000, "2026-02-01 17:40:00"},
         {"2026-02-02 03:40:00", true, ReviewState::Review, 1.25846397000, 9.65486846000, "2026-02-03 03:40:00"},
         {"2026-02-03 13:40:00", true, ReviewState::Review, 2.45871039000, 9.64044196000, "2026-02-05 13:40:00"},
         {"2026-02-05 23:40:00", true, ReviewState::Review, 3.79164688000, 9.62602989000, "2026-02-07 23:40:00"},
         {"2026-02-08 09:40:00", true, ReviewState::Review, 5.68461614000, 9.61163223000, "2026-02-10 09:40:00"},
         {"2026-02-10 19:40:00", true, ReviewState::Review, 7.07517222000, 9.59724897000, "2026-02-12 19:40:00"},
         {"2026-02-13 05:40:00", false, ReviewState::Relearning, 1.02971943000, 9.85284684000, "2026-02-13 05:50:00"},
         {"2026-02-13 15:50:00", true, ReviewState::Review, 1.07986423000, 9.83822236000, "2026-02-14 15:50:00"},
         {"2026-02-15 01:50:00", true, ReviewState::Review, 1.71121565000, 9.82361251000, "2026-02-17 01:50:00"},
         {"2026-02-17 11:50:00", true, ReviewState::Review, 3.15337509000, 9.80901727000, "2026-02-19 11:50:00"},
         {"2026-02-19 21:50:00", true, ReviewState::Review, 4.34043591000, 9.79443662000, "2026-02-21 21:50:00"},
         {"2026-02-22 07:50:00", true, ReviewState::Review, 6.01730282000, 9.77987055000, "2026-02-24 07:50:00"},
         {"2026-02-24 17:50:00", false, ReviewState::Relearning, 0.925503220000, 9.91287332000, "2026-02-24 18:00:00"},
         {"2026-02-25 04:00:00", true, ReviewState::Review, 1.50556243000, 9.89818882000, "2026-02-26 04:00:00"},
         {"2026-02-26 14:00:00", true, ReviewState::Review, 2.12041922000, 9.88351900000, "2026-02-28 14:00:00"},
         {"2026-03-01 00:00:00", true, ReviewState::Review, 3.19941492000, 9.86886385000, "2026-03-03 00:00:00"},
         {"2026-03-03 10:00:00", true, ReviewState::Review, 4.73302670000, 9.85422336000, "2026-03-05 10:00:00"},
         {"2026-03-05 20:00:00", true, ReviewState::Review, 5.88422880000, 9.83959751000, "2026-03-07 20:00:00"},
         {"2026-03-08 06:00:00", false, ReviewState::Relearning, 0.941128410000, 9.93250517000, "2026-03-08 06:10:00"},
         {"2026-03-08 16:10:00", true, ReviewState::Review, 0.992818680000, 9.91780103000, "2026-03-09 16:10:00"},
         {"2026-03-10 02:10:00", true, ReviewState::Review, 1.57536778000, 9.90311160000, "2026-03-12 02:10:00"},
         {"2026-03-12 12:10:00", true, ReviewState::Review, 2.89558694000, 9.88843686000, "2026-03-14 12:10:00"},
         {"2026-03-14 22:10:00", true, ReviewState::Review, 3.99841036000, 9.87377679000, "2026-03-16 22:10:00"},
         {"2026-03-17 08:10:00", true, ReviewState::Review, 5.55639367000, 9.85913138000, "2026-03-19 08:10:00"},
         {"2026-03-19 18:10:00", false, ReviewState::Relearning, 0.888538080000, 9.93892581000, "2026-03-19 18:20:00"},
         {"2026-03-20 04:20:00", true, ReviewState::Review, 1.45158950000, 9.92421525000, "2026-03-21 04:20:00"},
         {"2026-03-21 14:20:00", true, ReviewState::Review, 2.05067261000, 9.90951940000, "2026-03-23 14:20:00"},
         {"2026-03-24 00:20:00", true, ReviewState::Review, 3.10060728000, 9.89483825000, "2026-03-26 00:20:00"},
         {"2026-03-26 10:20:00", true, ReviewState::Review, 4.59380954000, 9.88017178000, "2026-03-28 10:20:00"},
         {"2026-03-28 20:20:00", true, ReviewState::Review, 5.71909703000, 9.86551998000, "2026-03-30 20:20:00"},
         {"2026-03-31 06:20:00", false, ReviewState::Relearning, 0.928044370000, 9.94102570000, "2026-03-31 06:30:00"},
         {"2026-03-31 16:30:00", true, ReviewState::Review, 0.979918310000, 9.92631304000, "2026-04-01 16:30:00"},
         {"2026-04-02 02:30:00", true, ReviewState::Review, 1.55697178000, 9.91161510000, "2026-04-04 02:30:00"},
         {"2026-04-04 12:30:00", true, ReviewState::Review, 2.86341657000, 9.89693185000, "2026-04-06 12:30:00"},
         {"2026-04-06 22:30:00", true, ReviewState::Review, 3.95706585000, 9.88226329000, "2026-04-08 22:30:00"},
         {"2026-04-09 08:30:00", true, ReviewState::Review, 5.50212765000, 9.86760940000, "2026-04-11 08:30:00"},
         {"2026-04-11 18:30:00", false, ReviewState::Relearning, 0.884070030000, 9.94171248000, "2026-04-11 18:40:00"},
         {"2026-04-12 04:40:00", true, ReviewState::Review, 1.44524971000, 9.92699914000, "2026-04-13 04:40:00"},
         {"2026-04-13 14:40:00", true, ReviewState::Review, 2.04262527000, 9.91230051000, "2026-04-15 14:40:00"},
         {"2026-04-16 00:40:00", true, ReviewState::Review, 3.08940936000, 9.89761658000, "2026-04-18 00:40:00"},
         {"2026-04-18 10:40:00", true, ReviewState::Review, 4.57824600000, 9.88294733000, "2026-04-20 10:40:00"},
         {"2026-04-20 20:40:00", true, ReviewState::Review, 5.70075430000, 9.86829275000, "2026-04-22 20:40:00"},
         {"2026-04-23 06:40:00", false, ReviewState::Relearning, 0.926577210000, 9.94193709000, "2026-04-23 06:50:00"},
         {"2026-04-23 16:50:00", true, ReviewState::Review, 0.978471000000, 9.92722352000, "2026-04-24 16:50:00"},
         {"2026-04-25 02:50:00", true, ReviewState::Review, 1.55493105000, 9.91252467000, "2026-04-27 02:50:00"},
         {"2026-04-27 12:50:00", true, ReviewState::Review, 2.85988780000, 9.89784051000, "2026-04-29 12:50:00"},
         {"2026-04-29 22:50:00", true, ReviewState::Review, 3.95255264000, 9.88317104000, "2026-05-01 22:50:00"},
         {"2026-05-02 08:50:00", true, ReviewState::Review, 5.49622862000, 9.86851624000, "2026-05-04 08:50:00"},
         {"2026-05-04 18:50:00", false, ReviewState::Relearning, 0.883582780000, 9.94201055000, "2026-05-04 19:00:00"},
         {"2026-05-05 05:00:00", true, ReviewState::Review, 1.44456133000, 9.92729691000, "2026-05-06 05:00:00"},
         {"2026-05-06 15:00:00", true, ReviewState::Review, 2.04175393000, 9.91259798000, "2026-05-08 15:00:00"},
         {"2026-05-09 01:00:00", true, ReviewState::Review, 3.08820029000, 9.89791375000, "2026-05-11 01:00:00"},
         {"2026-05-11 11:00:00", true, ReviewState::Review, 4.57656933000, 9.88324421000, "2026-05-13 11:00:00"},
         {"2026-05-13 21:00:00", true, ReviewState::Review, 5.69878046000, 9.86858934000, "2026-05-15 21:00:00"},
         {"2026-05-16 07:00:00", false, ReviewState::Relearning, 0.926419180000, 9.94203458000, "2026-05-16 07:10:00"},
         {"2026-05-16 17:10:00", true, ReviewState::Review, 0.978315100000, 9.92732091000, "2026-05-17 17:10:00"},
         {"2026-05-18 03:10:00", true, ReviewState::Review, 1.55471159000, 9.91262196000, "2026-05-20 03:10:00"},
         {"2026-05-20 13:10:00", true, ReviewState::Review, 2.85950896000, 9.89793771000, "2026-05-22 13:10:00"},
         {"2026-05-22 23:10:00", true, ReviewState::Review, 3.95206851000, 9.88326814000, "2026-05-24 23:10:00"},
         {"2026-05-25 09:10:00", true, ReviewState::Review, 5.49559606000, 9.86861324000, "2026-05-27 09:10:00"},
         {"2026-05-27 19:10:00", false, ReviewState::Relearning, 0.883530530000, 9.94204244000, "2026-05-27 19:20:00"},
         {"2026-05-28 05:20:00", true, ReviewState::Review, 1.44448752000, 9.92732877000, "2026-05-29 05:20:00"},
         {"2026-05-29 15:20:00", true, ReviewState::Review, 2.04166053000, 9.91262981000, "2026-05-31 15:20:00"},
         {"2026-06-01 01:20:00", true, ReviewState::Review, 3.08807069000, 9.89794555000, "2026-06-03 01:20:00"},
         {"2026-06-03 11:20:00", true, ReviewState::Review, 4.57638955000, 9.88327597000, "2026-06-05 11:20:00"},
         {"2026-06-05 21:20:00", true, ReviewState::Review, 5.69856887000, 9.86862106000, "2026-06-07 21:20:00"},
         {"2026-06-08 07:20:00", false, ReviewState::Relearning, 0.926402240000, 9.94204501000, "2026-06-08 07:30:00"},
         {"2026-06-08 17:30:00", true, ReviewState::Review, 0.978298390000, 9.92733133000, "2026-06-09 17:30:00"},
         {"2026-06-10 03:30:00", true, ReviewState::Review, 1.55468805000, 9.91263237000, "2026-06-12 03:30:00"},
         {"2026-06-12 13:30:00", true, ReviewState::Review, 2.85946839000, 9.89794811000, "2026-06-14 13:30:00"},
         {"2026-06-14 23:30:00", true, ReviewState::Review, 3.95201665000, 9.88327853000, "2026-06-16 23:30:00"},
         {"2026-06-17 09:30:00", true, ReviewState::Review, 5.49552848000, 9.86862362000, "2026-06-19 09:30:00"},
         {"2026-06-19 19:30:00", false, ReviewState::Relearning, 0.883524940000, 9.94204585000, "2026-06-19 19:40:00"},
         {"2026-06-20 05:40:00", true, ReviewState::Review, 1.44447964000, 9.92733217000, "2026-06-21 05:40:00"},
         {"2026-06-21 15:40:00", true, ReviewState::Review, 2.04165052000, 9.91263321000, "2026-06-23 15:40:00"},
         {"2026-06-24 01:40:00", true, ReviewState::Review, 3.08805688000, 9.89794895000, "2026-06-26 01:40:00"},
         {"2026-06-26 11:40:00", true, ReviewState::Review, 4.57637050000, 9.88327937000, "2026-06-28 11:40:00"},
         {"2026-06-28 21:40:00", true, ReviewState::Review, 5.69854637000, 9.86862446000, "2026-06-30 21:40:00"},
         {"2026-07-01 07:40:00", false, ReviewState::Relearning, 0.926400430000, 9.94204612000, "2026-07-01 07:50:00"},
         {"2026-07-01 17:50:00", true, ReviewState::Review, 0.978296600000, 9.92733244000, "2026-07-02 17:50:00"},
         {"2026-07-03 03:50:00", true, ReviewState::Review, 1.55468555000, 9.91263348000, "2026-07-05 03:50:00"},
         {"2026-07-05 13:50:00", true, ReviewState::Review, 2.85946409000, 9.89794922000, "2026-07-07 13:50:00"},
         {"2026-07-07 23:50:00", true, ReviewState::Review, 3.95201119000, 9.88327964000, "2026-07-09 23:50:00"},
         {"2026-07-10 09:50:00", true, ReviewState::Review, 5.49552126000, 9.86862473000, "2026-07-12 09:50:00"},
         {"2026-07-12 19:50:00", false, ReviewState::Relearning, 0.883524340000, 9.94204621000, "2026-07-12 20:00:00"},
         {"2026-07-13 06:00:00", true, ReviewState::Review, 1.44447881000, 9.92733253000, "2026-07-14 06:00:00"},
         {"2026-07-14 16:00:00", true, ReviewState::Review, 2.04164945000, 9.91263357000, "2026-07-16 16:00:00"},
         {"2026-07-17 02:00:00", true, ReviewState::Review, 3.08805534000, 9.89794931000, "2026-07-19 02:00:00"},
         {"2026-07-19 12:00:00", true, ReviewState::Review, 4.57636833000, 9.88327973000, "2026-07-21 12:00:00"},
         {"2026-07-21 22:00:00", true, ReviewState::Review, 5.69854382000, 9.86862482000, "2026-07-23 22:00:00"},
         {"2026-07-24 08:00:00", false, ReviewState::Relearning, 0.926400220000, 9.94204624000, "2026-07-24 08:10:00"},
         {"2026-07-24 18:10:00", true, ReviewState::Review, 0.978296390000, 9.92733256000, "2026-07-25 18:10:00"},
         {"2026-07-26 04:10:00", true, ReviewState::Review, 1.88389693000, 9.91263360000, "2026-07-28 04:10:00"},
         {"2026-07-28 14:10:00", true, ReviewState::Review, 2.92009233000, 9.89794934000, "2026-07-30 14:10:00"},
         {"2026-07-31 00:10:00", true, ReviewState::Review, 4.01402703000, 9.88327976000, "2026-08-02 00:10:00"},
         {"2026-08-02 10:10:00", true, ReviewState::Review, 5.55930064000, 9.86862485000, "2026-08-04 10:10:00"},
         {"2026-08-04 20:10:00", false, ReviewState::Relearning, 0.888721640000, 9.94204625000, "2026-08-04 20:20:00"},
         {"2026-08-05 06:20:00", true, ReviewState::Review, 1.45013326000, 9.92733257000, "2026-08-06 06:20:00"},
         {"2026-08-06 16:20:00", true, ReviewState::Review, 2.04744446000, 9.91263361000, "2026-08-08 16:20:00"},
         {"2026-08-09 02:20:00", true, ReviewState::Review, 3.09419161000, 9.89794935000, "2026-08-11 02:20:00"},
         {"2026-08-11 12:20:00", true, ReviewState::Review, 4.58284073000, 9.88327977000, "2026-08-13 12:20:00"},
         {"2026-08-13 22:20:00", true, ReviewState::Review, 5.70501228000, 9.86862486000, "2026-08-15 22:20:00"},
         {"2026-08-16 08:20:00", false, ReviewState::Relearning, 0.926912420000, 9.94204625000, "2026-08-16 08:30:00"},
         {"2026-08-16 18:30:00", true, ReviewState::Review, 0.978801690000, 9.92733257000, "2026-08-17 18:30:00"},
         {"2026-08-18 04:30:00", true, ReviewState::Review, 1.88451521000, 9.91263361000, "2026-08-20 04:30:00"},
         {"2026-08-20 14:30:00", true, ReviewState::Review, 2.92075428000, 9.89794935000, "2026-08-22 14:30:00"},
         {"2026-08-23 00:30:00", true, ReviewState::Review, 4.01470358000, 9.88327977000, "2026-08-25 00:30:00"},
         {"2026-08-25 10:30:00", true, ReviewState::Review, 5.55999588000, 9.86862486000, "2026-08-27 10:30:00"},
         {"2026-08-27 20:30:00", false, ReviewState::Relearning, 0.888778090000, 9.94204625000, "2026-08-27 20:40:00"},
         {"2026-08-28 06:40:00", true, ReviewState::Review, 1.45019465000, 9.92733257000, "2026-08-29 06:40:00"},
         {"2026-08-29 16:40:00", true, ReviewState::Review, 2.04750738000, 9.91263361000, "2026-08-31 16:40:00"},
     }},
    {"across summer time",
     0.9,
     {
         {"2026-03-27 22:00:00", true, ReviewState::Learning, 2.30650000000, 2.11810397000, "2026-03-27 22:10:00"},
         {"2026-03-27 22:10:00", true, ReviewState::Review, 2.30650000000, 2.11121424000, "2026-03-29 22:10:00"},
         {"2026-03-29 01:30:00", true, ReviewState::Review, 7.31918604000, 2.10433140000, "2026-04-05 01:30:00"},
         {"2026-03-29 03:30:00", false, ReviewState::Relearning, 2.27960067000, 7.38997579000, "2026-03-29 03:40:00"},
         {"2026-03-29 03:40:00", true, ReviewState::Review, 2.27960067000, 7.37781418000, "2026-03-31 03:40:00"},
         {"2026-10-24 23:00:00", true, ReviewState::Review, 25.2419978300, 7.36566474000, "2026-11-18 23:00:00"},
         {"2026-10-25 01:30:00", true, ReviewState::Review, 25.2419978300, 7.35352744000, "2026-11-20 01:30:00"},
         {"2026-10-25 04:30:00", true, ReviewState::Review, 26.8757266700, 7.34140228000, "2026-11-21 04:30:00"},
     }},
};

// Turns a text into wall-clock seconds without asking any time zone, so the result is the same on
// every machine. "1970-01-01 03:00:00" becomes 10800.
std::int64_t wallOf(const char* text)
{
    // Cleared first, because strptime fills in only the fields its format names and may leave the
    // others as they were.
    std::tm fields{};
    // strptime gives null when the text does not fit the format. ASSERT_NE cannot stand here, as
    // it returns without a value and this function has to return one; the failure is recorded and
    // the run goes on.
    EXPECT_NE(strptime(text, "%Y-%m-%d %H:%M:%S", &fields), nullptr) << text;
    // timegm takes the fields as UTC, where mktime would apply the zone of the machine and shift
    // the result by its offset.
    return static_cast<std::int64_t>(timegm(&fields));
}

// Replays one sequence and checks the card after every step. wallAt must return wall-clock
// seconds, not epoch seconds: the scheduler cuts its days from the number it is given, so a plain
// epoch time would move the start of the day by the zone's offset.
void expectSequence(const Sequence& sequence, const std::function<std::int64_t(const char*)>& wallAt)
{
    // Adds the sequence's name to every failure below, since the same checks run for all of them.
    SCOPED_TRACE(sequence.name);
    // The retention is fixed when the scheduler is made, so each sequence needs one of its own.
    const ReviewScheduler scheduler(sequence.retention);
    // Left at its defaults: the card of a question never answered. It lives outside the loop
    // because it carries the memory from step to step.
    ReviewCard card;
    for (const Step& step : sequence.steps) {
        // Ends with each turn of the loop, so a failure names only the step it belongs to.
        SCOPED_TRACE(step.time);
        // The scheduler's own card goes into the next step, not the reference's values. Small
        // differences may therefore add up over the long sequences, and a wrong step makes later
        // ones fail too: the first failure reported is the one to look at.
        card = scheduler.answer(card, step.right, wallAt(step.time));
        // EXPECT rather than ASSERT, so that one run shows whether state, memory and due time go
        // wrong together or apart.
        EXPECT_EQ(card.state, step.state);
        // The tolerance is relative because the stabilities reach from 0.19 to 323.6 days. It
        // allows about 0.00000002 at the low end and 0.00003 at the high end; a fixed one would be
        // too strict for the one or too loose for the other.
        EXPECT_NEAR(card.memory.stability, step.stability, 1e-7 * step.stability);
        // A fixed tolerance is enough here, since the difficulties in the tables all lie between 2
        // and 10.
        EXPECT_NEAR(card.memory.difficulty, step.difficulty, 1e-7);
        // No tolerance: an interval rounded to another whole day moves the text by a day and
        // fails. card.due is wall-clock time as well, so it is turned into text without a zone.
        EXPECT_EQ(wallTimeText(card.due), step.due);
    }
}

// Needs no time zone, since wallOf reads the texts as they stand. The entry on summer time runs
// here as well, as plain calendar times, which gives the result that the next test must reach
// through a real zone.
TEST(ReviewSchedulerTest, SchedulesAsTheReferenceDoes)
{
    for (const Sequence& sequence : kSequences) {
        // A failed check does not end the loop, so the other sequences are still compared.
        expectSequence(sequence, wallOf);
    }
}

// The learner's answers come as times since the epoch; across a change to and from summer time their days and
// due times are those of the clock.
TEST(ReviewSchedulerTest, CountsOnTheLocalClockAcrossSummerTime)
{
    // Has a name so that it lasts to the end of the test; a temporary would be gone before the
    // first time is read.
    const test::TimeZone berlin("Europe/Berlin");
    // Found by position, counted from the end of the table, and so dependent on the order there.
    const Sequence& summer = kSequences[std::size(kSequences) - 1];
    // Catches an entry added after it: the test would otherwise run on another sequence, could
    // pass, and would no longer cover the change of the clock. The contents of the names are
    // compared, not their addresses.
    ASSERT_STREQ(summer.name, "across summer time");
    // Takes the way a real answer takes, from the local clock to an epoch time and back to a
    // wall-clock time. On 2026-03-29 the answers at 01:30 and 03:30 are one hour apart as epoch
    // times but two on the clock, and it is the clock that the expected values follow.
    expectSequence(summer, [](const char* text) {
        const LocalTimeReading reading = readLocalTime(text);
        // Every time in the sequence has to name exactly one moment. The entries keep clear of the
        // hour from 02:00 to 03:00 on both nights, which is left out in March and runs twice in
        // October.
        EXPECT_EQ(reading.kind, LocalTimeReading::Valid) << text;
        // Adds the offset in force at that moment, one hour in winter and two in summer, so that
        // the sum is the same number wallOf gives for the text.
        return wallTime(reading.time);
    });
}

// Pins both ends of a day to the second, then the days before 1970.
TEST(ReviewSchedulerTest, DayStartsAtFour)
{
    // Four hours taken off give 2026-06-10 23:59:59 and 2026-06-10 00:00:00, the last and the
    // first second of one day.
    EXPECT_EQ(ReviewScheduler::dayOf(wallOf("2026-06-11 03:59:59")),
              ReviewScheduler::dayOf(wallOf("2026-06-10 04:00:00")));
    // One second after the end checked above the number goes up by exactly one, so differences
    // between day numbers can be used as days gone by.
    EXPECT_EQ(ReviewScheduler::dayOf(wallOf("2026-06-11 04:00:00")),
              ReviewScheduler::dayOf(wallOf("2026-06-10 04:00:00")) + 1);
    // Three o'clock less four hours is 3600 seconds before the epoch. Division in C++ cuts toward
    // zero and would give day 0, making that day twice as long; the day number has to be rounded
    // down.
    EXPECT_EQ(ReviewScheduler::dayOf(wallOf("1970-01-01 03:00:00")), -1);
}

// Checks the model apart from the scheduler: its fixed point, its two limits, and the direction in
// which the retention moves the interval.
TEST(ReviewSchedulerTest, RecallFallsToTheRetentionAtTheInterval)
{
    // At 0.9 the wanted recall is the very one by which stability is defined, which makes the
    // expected figures below readable without the formula.
    const Fsrs model(0.9);
    // After as many days as the stability has, recall is 90 percent by definition. The tolerance
    // is there because the curve is computed in floating point.
    EXPECT_NEAR(model.retrievability(10, 10), 0.9, 1e-6);
    // The same point from the other side: the wanted recall is reached after 10 days, so the
    // interval equals the stability.
    EXPECT_EQ(model.interval(10), 10);
    // A hundredth of a day would round to 0 and leave the card due at once; the shortest interval
    // is one day.
    EXPECT_EQ(model.interval(0.01), 1);
    // Very large stabilities stop at the maximum, which keeps the due time within a range that can
    // be added to a date.
    EXPECT_EQ(model.interval(1e9), Fsrs::kMaximumInterval);
    // Asking for more recall shortens the interval: 100 days of stability give less than a third
    // of that at 0.97. The table agrees, with 18.15 days giving 5.
    EXPECT_LT(Fsrs(0.97).interval(100), 30);
    // Asking for less stretches it more than fourfold at 0.7. Both bounds are wide on purpose of
    // direction and rough size; the exact intervals are checked by the sequences.
    EXPECT_GT(Fsrs(0.7).interval(100), 400);
}

// The phase of every answer follows from the marks alone, as the card's does, whatever the hours between them.
TEST(ReviewSchedulerTest, ThePhaseFollowsFromTheMarksAsTheCardsDoes)
{
    // One scheduler serves all the patterns, since what an answer changes is in the card that is
    // passed in and returned.
    const ReviewScheduler scheduler;
    // Every pattern of ten right and wrong answers, 1024 in all. Bit i is the mark of answer i,
    // lowest first: 6, binary 110, means wrong, right, right and then seven wrong ones.
    for (std::uint32_t marks = 0; marks < (1u << 10); ++marks) {
        // Made anew for every pattern, like the phase below, so that both start from a question
        // never answered.
        ReviewCard card;
        // Runs beside the card and sees nothing but the marks. Its default has to match the
        // default card's state and step, or the first comparison fails.
        ReviewScheduler::Phase phase;
        // The noon of 2026-05-10, read as wall-clock time. Only the gaps added to it matter for
        // this test.
        std::int64_t wall = 1778414400;
        for (int i = 0; i < 10; ++i) {
            // The shift binds tighter than the &, so this takes bit i of marks.
            const bool right = (marks >> i & 1u) != 0;
            card = scheduler.answer(card, right, wall);
            // Gets no time and no memory, only the phase before and the mark. The card above got
            // the time as well, so the two can agree only if the time has no influence on the
            // phase.
            phase = ReviewScheduler::phaseAfter(phase, right);
            // The parentheses keep the comma between the braces from splitting the macro's
            // arguments. The step is compared too, since two cards in the same state may still
            // have a different number of right answers to go.
            ASSERT_EQ(phase, (ReviewScheduler::Phase{card.state, card.step})) << marks << " " << i;
            // Two wrong answers in a row are 90 seconds apart, others three days, so both short
            // and long gaps occur. For the pattern 6 the first three gaps are three days and the
            // later ones 90 seconds. After the tenth answer the sum is no longer used.
            wall += (marks >> i & 3u) == 0 ? 90 : 3 * 86400;
        }
    }
}

// Covers each of the four kinds of reading, then the size of the offset in winter and in summer.
TEST(LocalTimeTest, ReadsTheClockOfTheTimeZone)
{
    // Must stand before the first reading, because which times are skipped or come twice depends
    // on the zone.
    const test::TimeZone berlin("Europe/Berlin");
    // In Berlin the clock goes from 02:00 to 03:00 on 2026-03-29, so 02:30 is skipped while
    // 01:59:59 and 03:00:00 are valid. On 2026-10-25 it goes from 03:00 back to 02:00, so 02:30
    // comes twice and 03:00:00 once. The malformed ones are a day the month lacks, hour 24,
    // missing seconds, a T for the space and a letter for a digit.
    const struct {
        const char* text;
        LocalTimeReading::Kind kind;
    } cases[] = {
        {"2026-03-29 01:59:59", LocalTimeReading::Valid},     {"2026-03-29 02:30:00", LocalTimeReading::Skipped},
        {"2026-03-29 03:00:00", LocalTimeReading::Valid},     {"2026-10-25 02:30:00", LocalTimeReading::Twice},
        {"2026-10-25 03:00:00", LocalTimeReading::Valid},     {"2026-02-30 10:00:00", LocalTimeReading::Malformed},
        {"2026-01-01 24:00:00", LocalTimeReading::Malformed}, {"2026-01-01 10:00", LocalTimeReading::Malformed},
        {"2026-01-01T10:00:00", LocalTimeReading::Malformed}, {"2026-01-01 1a:00:00", LocalTimeReading::Malformed},
    };
    for (const auto& c : cases) {
        // The text is added to the message because the kinds alone would not tell which case
        // failed.
        EXPECT_EQ(readLocalTime(c.text).kind, c.kind) << c.text;
    }
    // Noon in January is far from any change of the clock, so the reading has only one possible
    // time.
    const LocalTimeReading winter = readLocalTime("2026-01-15 12:00:00");
    // Reading and writing are each other's inverse here: the epoch time goes back to the same
    // text.
    EXPECT_EQ(localTimeText(winter.time), "2026-01-15 12:00:00");
    // The difference between wall-clock and epoch time is the zone's offset, here the one hour of
    // winter.
    EXPECT_EQ(wallTime(winter.time) - winter.time, 3600);
    // In July the same zone is two hours ahead. An offset asked for once and kept for good would
    // fail on one of these two checks.
    EXPECT_EQ(wallTime(readLocalTime("2026-07-15 12:00:00").time) - readLocalTime("2026-07-15 12:00:00").time, 7200);
}

// The clock that asks once an hour gives every time what asking each time gives, across changes of the zone's
// rules on the hour, on the half hour, at an odd second of a local mean time, and before 1970, in any order.
TEST(LocalTimeTest, TheHourlyWallClockAgreesWithAskingEachTime)
{
    // Berlin moves by a full hour, once each way, and Lord Howe by only half an hour. St. John's
    // and Kolkata are offset from UTC by a half hour, so their local hours do not begin with those
    // of UTC. The Amsterdam and Tokyo cases lie before 1970, where epoch times are negative and
    // rounding toward zero would land in the wrong hour.
    const struct {
        const char* zone;
        // A local time in that zone, used as the middle of the stretch that is compared; it need
        // not be the exact moment of the change.
        const char* around;
    } cases[] = {
        {"Europe/Berlin", "2026-03-29 01:00:00"},       {"Europe/Berlin", "2026-10-25 02:00:00"},
        {"Australia/Lord_Howe", "2026-04-05 01:30:00"}, {"America/St_Johns", "2026-03-08 01:00:00"},
        {"Asia/Kolkata", "2026-06-01 00:00:00"},        {"Europe/Amsterdam", "1937-06-30 23:00:00"},
        {"Asia/Tokyo", "1948-05-01 22:00:00"},
    };
    for (const auto& c : cases) {
        // Made anew for each case and gone at the end of the turn, so the zones do not overlap.
        const test::TimeZone zone(c.zone);
        // Has to come after the zone is set, as the same text means another moment elsewhere.
        const LocalTimeReading around = readLocalTime(c.around);
        ASSERT_NE(around.kind, LocalTimeReading::Malformed) << c.zone;
        // Only a time that does not exist is refused besides a malformed one. A time that comes
        // twice is fine, as with Berlin in October: either of the two moments serves as the middle
        // of a stretch of four days.
        ASSERT_NE(around.kind, LocalTimeReading::Skipped) << c.zone;
        // One clock for the whole stretch, so that what it keeps of an hour is used again and put
        // to the test. Each zone gets a new one, because an offset kept from the zone before would
        // be wrong here.
        WallClock clock;
        // Two days on each side, 576 times per case. A step of 601 seconds asks about six times
        // within an hour, and since it is one second more than ten minutes, the times shift
        // against the full hour instead of always hitting the same seconds.
        for (std::int64_t time = around.time - 2 * 86400; time < around.time + 2 * 86400; time += 601) {
            // The free function asks the zone every time and is the measure here. ASSERT ends the
            // test at the first difference, as one wrong hour would otherwise fail several times
            // over.
            ASSERT_EQ(clock.wallTime(time), wallTime(time)) << c.zone << " " << time;
            // Goes back 25193 seconds, seven seconds short of seven hours, into another hour; the
            // next turn jumps forward again. A clock that counted on times only growing, or kept
            // an hour's offset after leaving it, would be caught here.
            const std::int64_t before = time - 7 * 3599;
            ASSERT_EQ(clock.wallTime(before), wallTime(before)) << c.zone << " " << before;
        }
    }
}

} // namespace
} // namespace sumire
