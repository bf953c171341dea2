#pragma once
// What the till's server pill says while the till sells on the local copy of
// the database: its state word, colour, caption and hint, and the durations
// they show. Plain values in, text out: the screen reads the copy's state.
#include <QString>

// "%d s" below a minute, whole minutes below an hour, else whole hours.
QString TextoDeDuracao(qint64 segundos);

struct TPilulaServidorPDV {
    QString Estado;   // short word logged when it changes
    quint32 Cor = 0;  // 0xRRGGBB
    QString Legenda;
    QString Dica;
    bool VoltaLiberada = false;
};

// A till that went to the copy during an outage. `estado` is the return
// state: 0 the server does not answer, 1 it answers for less than a minute
// (`segundosFaltando` left), 3 free; writes still waiting turn 3 into 2.
TPilulaServidorPDV PilulaNaCopia(int estado, int segundosFaltando, int filaVolta, const QString& explicacao);

// The upload state of a computer that always works on its copy.
struct TSubidaDaCopia {
    bool Responde = false;      // the server answers
    int Fila = 0;               // writes waiting to go up
    int Paradas = 0;            // writes parked by a conflict
    QString ErroCabeca;         // error of the head of the queue
    bool TemPulso = false;      // the synchronizer's pulse exists
    int EmDiaHaS = -1;          // seconds since the copy was last up to date
    int VistoHaS = -1;          // seconds since the synchronizer was last seen
    int SegundosParado = 0;     // seconds the head of the queue has not moved
};
// The synchronizer's pulse exists but it was not seen in the last minute.
bool SincronizadorCalado(const TSubidaDaCopia& s);
TPilulaServidorPDV PilulaSempreNaCopia(const TSubidaDaCopia& s, const QString& explicacao);
