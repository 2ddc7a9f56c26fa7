// GEDCOM interoperability: rootweaver-cli imports each real GEDCOM file and exports it again, and
// an independent GEDCOM reader (parse-gedcom) finds in our export the same people, sexes, names,
// birth and death dates and family links as in the original file.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parse } from 'parse-gedcom';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const fixtures = path.resolve(root, 'tests', 'fixtures', 'gedcom');
const cli = process.env.ROOTWEAVER_CLI || path.join(root, 'build', 'native', 'bin', 'rootweaver-cli');
const names = fs.readdirSync(fixtures).filter((n) => n.toLowerCase().endsWith('.ged')).sort();

let tmp;
before(() => {
  tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'rw-gedcom-'));
});
after(() => fs.rmSync(tmp, { recursive: true, force: true }));

const convert = (from, to) => execFileSync(cli, ['convert', from, to], { stdio: ['ignore', 'pipe', 'pipe'] });

// The records of a GEDCOM text as the independent reader sees them.
const records = (text) => parse(text.replace(/^\uFEFF/, '')).children;
const kids = (node, type) => (node.children || []).filter((k) => k.type === type);
const first = (node, type) => kids(node, type)[0];
const ref = (node) => (node.data && node.data.pointer) || (node.value || '').trim();

// The people of a file in record order and the index of each cross-reference (a later record
// with the same cross-reference wins, as in our import).
function people(recs) {
  const list = recs.filter((r) => r.type === 'INDI');
  const index = new Map();
  list.forEach((r, i) => index.set(r.data.xref_id, i));
  return { list, index };
}

function personFacts(rec) {
  const sex = ((first(rec, 'SEX') || {}).value || '').trim().charAt(0).toUpperCase();
  const name = first(rec, 'NAME');
  let surname = '';
  if (name) {
    const surn = first(name, 'SURN');
    const parts = (name.value || '').split('/');
    surname = (surn && surn.value ? surn.value : parts.length > 1 ? parts[1] : '').trim();
  }
  const date = (event) => {
    const e = first(rec, event);
    if (!e) return null;
    const d = first(e, 'DATE');
    return d && d.value ? d.value.trim().toUpperCase() : '';
  };
  // A birth without date or place is not written; a death always is (as "1 DEAT Y" at least).
  return { sex: sex === 'M' || sex === 'F' ? sex : 'U', surname, birth: date('BIRT') || '', death: date('DEAT') };
}

// The families as [parents sorted, children with their link type, divorced], members named by
// person index; records naming nobody known are left out, and a person named twice in one
// family counts once.
function families(recs, folk) {
  const out = [];
  for (const fam of recs.filter((r) => r.type === 'FAM')) {
    const seen = new Set();
    const take = (type) =>
      kids(fam, type)
        .map((k) => folk.index.get(ref(k)))
        .filter((i) => i !== undefined && !seen.has(i) && seen.add(i));
    const parents = [...take('HUSB'), ...take('WIFE')].sort((a, b) => a - b);
    const children = take('CHIL').map((i) => {
      const famc = kids(folk.list[i], 'FAMC').find((k) => ref(k) === fam.data.xref_id);
      const pedi = famc && first(famc, 'PEDI') ? first(famc, 'PEDI').value.trim().toLowerCase() : '';
      return `${i}:${pedi === 'adopted' || pedi === 'foster' ? pedi : 'birth'}`;
    });
    if (parents.length || children.length) out.push({ parents, children, divorced: !!first(fam, 'DIV') });
  }
  return out;
}

for (const name of names) {
  test(`${name}: our export carries the same people and families`, () => {
    const source = path.join(fixtures, name);
    const exported = path.join(tmp, `export-${name}`);
    convert(source, exported);
    const bytes = fs.readFileSync(exported);
    const text = bytes.toString('utf8');
    assert.ok(text.endsWith('\r\n') && !/[^\r]\n/.test(text), 'CR LF line ends');
    assert.notEqual(bytes[0], 0xef, 'no byte-order mark');

    const original = records(fs.readFileSync(source, 'utf8'));
    const ours = records(text);
    const a = people(original);
    const b = people(ours);
    assert.equal(b.list.length, a.list.length, 'people');
    a.list.forEach((rec, i) => {
      assert.deepEqual(personFacts(b.list[i]), personFacts(rec), `person ${i} (${rec.data.xref_id})`);
    });

    const famA = families(original, a);
    const famB = families(ours, b);
    assert.deepEqual(famB, famA, 'families');

    // Every family link is written from both sides: FAMS/FAMC of the person, HUSB/WIFE/CHIL of
    // the family.
    const fromPeople = new Set();
    b.list.forEach((rec) => {
      for (const k of kids(rec, 'FAMS')) fromPeople.add(`${ref(k)} P ${rec.data.xref_id}`);
      for (const k of kids(rec, 'FAMC')) fromPeople.add(`${ref(k)} C ${rec.data.xref_id}`);
    });
    const fromFamilies = new Set();
    for (const fam of ours.filter((r) => r.type === 'FAM')) {
      for (const k of [...kids(fam, 'HUSB'), ...kids(fam, 'WIFE')]) fromFamilies.add(`${fam.data.xref_id} P ${ref(k)}`);
      for (const k of kids(fam, 'CHIL')) fromFamilies.add(`${fam.data.xref_id} C ${ref(k)}`);
    }
    assert.deepEqual([...fromPeople].sort(), [...fromFamilies].sort());
  });

  test(`${name}: import, export, import again gives the same document`, () => {
    const g1 = path.join(tmp, `g1-${name}`);
    const x1 = path.join(tmp, `x1-${name}.xml`);
    const g2 = path.join(tmp, `g2-${name}`);
    const x2 = path.join(tmp, `x2-${name}.xml`);
    convert(path.join(fixtures, name), g1);
    convert(g1, x1);
    convert(x1, g2);
    convert(g2, x2);
    assert.equal(fs.readFileSync(x2, 'utf8'), fs.readFileSync(x1, 'utf8'));
    assert.equal(fs.readFileSync(g2, 'utf8'), fs.readFileSync(g1, 'utf8'));
  });
}

test('a file that is not GEDCOM imports as a blank document; a missing one fails with one line', () => {
  const junk = path.join(tmp, 'junk.ged');
  fs.writeFileSync(junk, Buffer.from(Array.from({ length: 5000 }, (_, i) => (i * 7919) % 256)));
  const out = path.join(tmp, 'junk.xml');
  convert(junk, out);
  const info = execFileSync(cli, ['info', out]).toString();
  assert.match(info, /^people: 0$/m);

  const missing = spawnSync(cli, ['convert', path.join(tmp, 'missing.ged'), path.join(tmp, 'x.ged')]);
  assert.notEqual(missing.status, 0);
  const lines = missing.stderr.toString().trim().split('\n');
  assert.equal(lines.length, 1);
  assert.match(lines[0], /^Could not open missing\.ged: /);
});

test('child link types, duplicate symbols and notes read back with the independent reader', () => {
  const xml = path.join(tmp, 'links.xml');
  fs.writeFileSync(xml, `<GenoPro><Individuals>
<Individual ID="ind00001"><Name><First>Ada</First><Last>Byron</Last></Name><Gender>F</Gender>
<Comment>first line
second line</Comment></Individual>
<Individual ID="ind00002"><Gender>M</Gender><Birth><Date>10 dec 1815</Date></Birth><IsDead>Y</IsDead></Individual>
<Individual ID="ind00003" IndividualInternalHyperlink="ind00001"/>
<Individual ID="ind00004"/><Individual ID="ind00005"/><Individual ID="ind00006"/>
</Individuals><Families><Family ID="fam00001"><Relation>Divorce</Relation></Family></Families><PedigreeLinks>
<PedigreeLink PedigreeLink="Parent" Family="fam00001" Individual="ind00002"/>
<PedigreeLink PedigreeLink="Parent" Family="fam00001" Individual="ind00003"/>
<PedigreeLink PedigreeLink="Biological" Family="fam00001" Individual="ind00004"/>
<PedigreeLink PedigreeLink="Adopted" Family="fam00001" Individual="ind00005"/>
<PedigreeLink PedigreeLink="Foster" Family="fam00001" Individual="ind00006"/>
</PedigreeLinks></GenoPro>`);
  const ged = path.join(tmp, 'links.ged');
  convert(xml, ged);
  const recs = records(fs.readFileSync(ged, 'utf8'));
  const indi = recs.filter((r) => r.type === 'INDI');
  assert.deepEqual(indi.map((r) => r.data.xref_id), ['@I00001@', '@I00002@', '@I00004@', '@I00005@', '@I00006@']);
  const ada = indi[0];
  assert.equal(first(ada, 'NAME').value, 'Ada /Byron/');
  // The reader joins the NOTE line and its CONT line.
  assert.equal(first(ada, 'NOTE').value, 'first line\nsecond line');
  assert.deepEqual(kids(ada, 'FAMS').map(ref), ['@F00001@']);
  assert.equal(first(first(indi[1], 'BIRT'), 'DATE').value, '10 DEC 1815');
  assert.equal(first(indi[1], 'DEAT').value, 'Y');
  const pedi = (r) => (first(first(r, 'FAMC'), 'PEDI') || {}).value;
  assert.deepEqual(indi.slice(2).map(pedi), [undefined, 'adopted', 'foster']);
  const fam = recs.find((r) => r.type === 'FAM');
  assert.deepEqual(kids(fam, 'HUSB').map(ref), ['@I00002@']);
  assert.deepEqual(kids(fam, 'WIFE').map(ref), ['@I00001@']);
  assert.deepEqual(kids(fam, 'CHIL').map(ref), ['@I00004@', '@I00005@', '@I00006@']);
  assert.equal(first(fam, 'MARR').value, 'Y');
  assert.equal(first(fam, 'DIV').value, 'Y');
});
