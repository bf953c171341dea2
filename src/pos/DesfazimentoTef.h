#pragma once
// Card payments left without their confirmation (the third leg) by a power
// failure or a program that died between the approval and the end of the
// sale: found among the answers the card terminal saved in its working
// folder, and undone at the card network directly through its client
// library, before the terminal starts again.
#include <QString>
#include <QStringList>

// One saved answer of the card terminal, as the undo reads it.
struct TRespostaSalva {
    QString Arquivo;
    QString Cabecalho;  // "CRT" a payment
    bool PrecisaConfirmar = false;
    bool ConfirmacaoEnviada = false;
    qint64 NumeroRequisicao = 0;
    QString ReferenciaFinalizacao, NSU, Estabelecimento, Rede;
    // A payment that needs its confirmation and never got it.
    bool SemTerceiraPerna() const;
};

// The saved answers of the folder ("*.tef", "CHAVE=valor" lines), in name order.
QList<TRespostaSalva> LerRespostasSalvas(const QString& pasta);
// Writes one saved answer (the card terminal's side, and tests).
void GravarRespostaSalva(const QString& pasta, const TRespostaSalva& resposta);

// The program's folder, "tef", "PGWeb", each ending in "/".
QString PastaPGWebPadrao();
// The card network's client library: PathPGWebLib when it names an
// existing file, else the library's own name for the system's search.
QString CaminhoDaPGWebLib();

// How many were undone; never raises (every failure is logged).
int DesfazerTEFSemTerceiraPerna(const QString& Pasta);
