#pragma once
// The stock reports the main menu prints straight from the products: below
// zero, below the minimum, the counting list, kits with their components and
// products with their grid. Each is the query its layout reads.
#include <QString>

QString SqlEstoqueNegativo();
QString SqlEstoqueMinimo();
QString SqlConferenciaDeEstoque();
// One row per component (a kit without components shows once, empty).
QString SqlEstoqueComposicao();
// One row per grid line of each product with a grid.
QString SqlEstoqueGrade();
