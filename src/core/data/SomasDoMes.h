#pragma once
// The month of a day and the reading of aggregates over it, shared by the
// home cards' figures of every subsystem.
#include "platform/base/Decimal.h"

#include <QDate>

class TConsulta;

QDate InicioDoMes(const QDate& dia);
QDate FimDoMes(const QDate& dia);
// Binds the company (EMP) and the month of `hoje` (DI, DF) and opens the query.
void AbrirDoMes(TConsulta& q, int empresa, const QDate& hoje);
// A sum over no row is null: it reads as zero.
int InteiroDaSoma(TConsulta& q, int campo);
Decimal ValorDaSoma(TConsulta& q, int campo);
