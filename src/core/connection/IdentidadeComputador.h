#pragma once
// The identity of this computer: a node id kept in IdComputador.ini beside
// the program, with a fingerprint of the hardware so that an installation
// folder copied to another machine gets an identity of its own.
#include <QString>
#include <QStringList>
#include <functional>

// The hardware anchors as read (raw values; normalised by the fingerprint).
struct TAncorasMaquina {
    QStringList Macs;  // physical adapters on the PCI or USB buses
    QString Placa;     // main board serial
    QString Disco;     // serial of the first disk
};

// Reads the anchors from /sys (and /dev/disk/by-id); never raises.
TAncorasMaquina LerAncorasDoSistema();
// Replaces where the anchors come from (tests) and forgets the cached ones.
void DefinirLeitorDeAncoras(std::function<TAncorasMaquina()> leitor);

// Trimmed, upper case, without spaces; empty when the value is a maker's
// placeholder or shorter than 3 characters.
QString NormalizarAncora(const QString& valor);
// "M:" + m + ";B:" + b + ";D:" + d of the anchors given.
QString ImpressaoDe(const TAncorasMaquina& ancoras);
// The current fingerprint (anchors read once per process).
QString ImpressaoDaMaquina();
bool MesmaMaquina(const QString& a, const QString& b);
bool MesmaImpressao(const QString& a, const QString& b);

// Loads or makes the identity; only the first call in a process does anything.
void CarregarIdentidadeComputador();
QString IdDoNoDesteComputador();
QString ImpressaoDesteComputador();
QString OrigemDaIdentidade();
// Forgets the loaded identity so the next load reads the file again (tests).
void EsquecerIdentidadeComputador();
