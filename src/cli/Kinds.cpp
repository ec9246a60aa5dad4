/*
 * Builds the list anew on every call, artifact before creature.
 */
#include "cli/Kind.h"

QList<Kind> allKinds()
{
    return {artifactKind(), creatureKind()};
}
