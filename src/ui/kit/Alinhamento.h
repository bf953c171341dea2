#pragma once
// Docking of a control to an edge of its parent, for kit controls placed on
// forms without a layout: the control keeps the parent's full width (top,
// bottom) or height and follows the parent's resizes.
class QWidget;

enum class TAlinhamento { Nenhum, Topo, Base };
void AlinharAoPai(QWidget* filho, TAlinhamento a);
TAlinhamento AlinhamentoDe(const QWidget* filho);
