// Prints the reference schedules of ReviewSchedulerTest.cpp: `npm install ts-fsrs@5.4` in a folder outside the
// repository, then `node reference-schedules.js` there.
// Reference values for the scheduler's tests: wall-clock times (local) are given to ts-fsrs as UTC minus 4 h.
const { fsrs, createEmptyCard, Rating, State, generatorParameters } = require('ts-fsrs');
const H4 = 4 * 3600 * 1000;
function toShifted(wall) { return new Date(Date.parse(wall.replace(' ', 'T') + 'Z') - H4); }
function toWall(d) { return new Date(d.getTime() + H4).toISOString().replace('T', ' ').slice(0, 19); }
function run(name, retention, answers) {
  const f = fsrs(generatorParameters({ request_retention: retention, enable_fuzz: false }));
  let card = createEmptyCard(toShifted(answers[0][0]));
  const rows = [];
  for (const [wall, right] of answers) {
    const r = f.next(card, toShifted(wall), right ? Rating.Good : Rating.Again);
    card = r.card;
    rows.push(`        {"${wall}", ${right}, ReviewState::${State[card.state]}, ${card.stability.toPrecision(12)}, ${card.difficulty.toPrecision(12)}, "${toWall(card.due)}"},`);
  }
  console.log(`    {"${name}", ${retention}, {\n${rows.join('\n')}\n    }},`);
  return card;
}
// Answers each question at its due time plus `late` minutes, `pattern` giving right (1) or wrong (0).
function atDue(start, retention, pattern, late, until) {
  const f = fsrs(generatorParameters({ request_retention: retention, enable_fuzz: false }));
  let card = createEmptyCard(toShifted(start));
  let time = start; const answers = [];
  for (let i = 0; ; ++i) {
    const right = pattern[i % pattern.length] === '1';
    answers.push([time, right]);
    card = f.next(card, toShifted(time), right ? Rating.Good : Rating.Again).card;
    const next = new Date(card.due.getTime() + late * 60000);
    time = toWall(next);
    if (time > until) break;
  }
  return answers;
}
const seqs = [];
seqs.push(['again good good', 0.9, [['2026-01-05 09:00:00', false], ['2026-01-05 09:01:00', true], ['2026-01-05 09:11:00', true], ['2026-01-07 09:30:00', true], ['2026-01-16 20:00:00', true]]]);
seqs.push(['lapses', 0.9, [['2026-02-01 10:00:00', true], ['2026-02-01 10:10:00', true], ['2026-02-03 10:00:00', false], ['2026-02-03 10:10:00', false], ['2026-02-03 10:20:00', true], ['2026-02-04 11:00:00', true], ['2026-02-10 08:00:00', false], ['2026-02-10 08:15:00', true], ['2026-02-12 08:00:00', false]]]);
seqs.push(['early late same day', 0.9, [['2026-03-01 12:00:00', true], ['2026-03-01 12:10:00', true], ['2026-03-02 12:00:00', true], ['2026-03-02 18:00:00', true], ['2026-03-05 07:00:00', true], ['2026-04-30 23:00:00', true], ['2026-04-30 23:30:00', false], ['2026-05-01 09:00:00', true]]]);
seqs.push(['the day starts at four', 0.9, [['2026-06-10 03:50:00', true], ['2026-06-10 04:00:00', true], ['2026-06-11 03:59:59', true], ['2026-06-11 04:00:00', true], ['2026-06-14 03:00:00', true]]]);
seqs.push(['a year', 0.9, atDue('2026-01-01 08:00:00', 0.9, '1101111011111110', 30, '2027-01-01 08:00:00')]);
seqs.push(['retention 70', 0.7, atDue('2026-01-01 21:00:00', 0.7, '11110111', 90, '2026-12-31 00:00:00')]);
seqs.push(['retention 97', 0.97, atDue('2026-01-01 21:00:00', 0.97, '110111', 600, '2026-09-01 00:00:00')]);
seqs.push(['across summer time', 0.9, [['2026-03-27 22:00:00', true], ['2026-03-27 22:10:00', true], ['2026-03-29 01:30:00', true], ['2026-03-29 03:30:00', false], ['2026-03-29 03:40:00', true], ['2026-10-24 23:00:00', true], ['2026-10-25 01:30:00', true], ['2026-10-25 04:30:00', true]]]);
for (const s of seqs) run(...s);
