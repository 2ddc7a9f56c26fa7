// Generated family trees for the page benchmarks, as GenoPro XML: generations of couples, each
// family with four children, the first two of whom marry newcomers and found the next
// generation's families (as tools/bench/family_tree.h builds them natively).

// The Individuals, Families and PedigreeLinks of one tree of `people` people on the GenoMap
// `map` (the first GenoMap when empty), with identifiers numbered from `first`.
export function familyTreeParts(people, { map = '', first = 1 } = {}) {
  const individuals = [], families = [], links = [];
  const onMap = map ? ` GenoMap="${map}"` : '';
  let count = 0, familyCount = 0;
  const addPerson = (x, y, male) => {
    const i = first + count++;
    individuals.push(`<Individual ID="ind${i}"><Name><First>Firstname${i}</First><Last>Lastname${Math.floor(i / 3)}</Last></Name>` +
      `<Gender>${male ? 'M' : 'F'}</Gender><Birth><Date>${1 + i % 28} Mar ${1800 + i % 200}</Date></Birth>` +
      (i % 3 === 0 ? `<Death><Date>${1950 + i % 60}</Date></Death>` : '') + `<Position${onMap}>${x},${y}</Position></Individual>`);
    return i;
  };
  const founders = [{ parent: addPerson(0, 0, true), x: 0, y: 0 }];
  for (let next = 0; count < people && next < founders.length; next++) {
    const { parent, x, y } = founders[next];
    const spouse = addPerson(x + 80, y, parent % 2 === 0);
    const family = `fam${first + familyCount++}`;
    families.push(`<Family ID="${family}"><Relation>Marriage</Relation><Position${onMap}>${x + 40},${y}<Top><Left>${x},${y}</Left>` +
      `<Right>${x + 80},${y}</Right></Top></Position></Family>`);
    for (const id of [parent, spouse]) links.push(`<PedigreeLink PedigreeLink="Parent" Family="${family}" Individual="ind${id}"/>`);
    for (let k = 0; k < 4 && count < people; k++) {
      const childX = x - 60 + k * 60;
      const child = addPerson(childX, y - 150, k % 2 === 0);
      links.push(`<PedigreeLink PedigreeLink="Biological" Family="${family}" Individual="ind${child}"/>`);
      if (k < 2) founders.push({ parent: child, x: childX * 2 + 200 * (founders.length % 7), y: y - 150 });
    }
  }
  return { individuals, families, links };
}

// A document of one tree of `people` people on the GenoMap GenoMap1.
export function familyTreeXml(people) {
  const { individuals, families, links } = familyTreeParts(people);
  return '<GenoPro><Global><Display><Tag>YoB_YoD</Tag></Display></Global><GenoMaps><GenoMap Name="GenoMap1"/></GenoMaps>' +
    `<Individuals>${individuals.join('')}</Individuals><Families>${families.join('')}</Families>` +
    `<PedigreeLinks>${links.join('')}</PedigreeLinks></GenoPro>`;
}
