#include "planet_table.h"

// The texts are kept exactly as written, including the missing blanks in "ErdeDie" and
// "Atmosphärebesteht", the "?" after "3,5" and the blank that ends the last three.
const std::array<Himmelskoerper, 5> Planeten{{
    {"Mars", 6792, -133,
     "Der Mars zählt zu den erdähnlichen Planeten. Der Mars wird oft auch als der Rote Planet "
     "bezeichnet. Diese Färbung geht auf Eisenoxid-Staub (Rost) zurück, der sich auf der "
     "Oberfläche und in der dünnen CO2-Atmosphäre verteilt hat.",
     "mars.png"},
    {"Saturn", 120536, -139,
     "Der Saturn wird wegen seiner sichtbaren Ringes oft auch der Ringplanet genannt. Er ist ein "
     "Gasplanet, dessen untersuchte obere Schichten zu etwa 96 % Stoffanteil aus Wasserstoff "
     "bestehen. Bisher wurden 62 Saturnmonde entdeckt.",
     "saturn.png"},
    {"Jupiter", 142984, -108,
     "Jupiter ist der größte Planet des Sonnensystems. Aufgrund seiner chemischen "
     "Zusammensetzung zählt er zu den Gasplaneten. ",
     "jupiter.png"},
    {"Uranus", 51118, -197,
     "Der Uranus wird zu den äußeren, jupiterähnlichen Planeten gerechnet. Seine blassgrüne "
     "Scheibe ist von der Erde aus betrachtet etwa 3,5? groß. Aufgrund von Eisvorkommen im "
     "Inneren wird Uranus Eisriese genannt. ",
     "uranus.png"},
    {"Venus", 12103, 437,
     "Venus ist der drittkleinste Planet des Sonnensystems. Sie hat eine ähnliche Größe wie die "
     "ErdeDie Atmosphärebesteht zu 96 % aus CO2. Nach dem Mond ist Venus das hellste Gestirn am "
     "nächtlichen Himmel. ",
     "venus.png"},
}};
