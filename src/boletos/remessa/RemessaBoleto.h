#pragma once
// Remittance batches: the receivables charged by boleto gathered under a
// batch mark, the batch's CNAB file written into the company's remittance
// folder, and the batch cancelled or marked as processed by the bank.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

class TDados;

struct TRemessa {
    int Id = 0;
    QString Uuid;
    int Banco = 0;
    QString LocalArquivo;
    QDateTime Data, Geracao, ProcessadaBanco;
    bool Cancelada = false;
};

// A title of an existing batch as it was when the batch was opened.
struct TTituloNaAbertura {
    int Codigo = 0;
    QVariant Remessa, Reenviar;
};

// A new batch row of the current company filled from its configuration,
// committed; its number from the batches' generator. Raises "Erro, não foi
// localizado registro de configuração para gerar a remessa, favor conferir!".
TRemessa CriarRemessa(TDados& dados);
TRemessa LerRemessa(TDados& dados, int id);
// The company's batches not cancelled, newest first.
QList<TRemessa> ListarRemessas(TDados& dados);
// Marks every qualifying title of the company with the batch mark; how many.
int IncluirTitulosNaRemessa(TDados& dados, const QString& uuid);
// The titles carrying the mark, and the snapshot an editor keeps.
QList<int> TitulosDaRemessa(TDados& dados, const QString& uuid);
QList<TTituloNaAbertura> FotoDaRemessa(TDados& dados, const QString& uuid);
// "Excluir": one title leaves the batch (its flags stay).
void SoltarTituloDaRemessa(TDados& dados, const QString& uuid, int titulo);
// "Limpar": every title leaves, due to be sent again.
void LimparRemessa(TDados& dados, const QString& uuid);
// An editor closed without saving: the titles go back to the snapshot (a
// snapshot title that another batch took meanwhile stays there).
void DesfazerTitulosDaRemessa(TDados& dados, const QString& uuid, const QList<TTituloNaAbertura>& foto);

// Writes the batch's file and stamps the batch and its titles, in one unit of
// work with the batch locked: the file is written under a temporary name and
// takes its own name only as the work commits, so a failure leaves no file.
// Returns the file's path. Refusals raise with the messages of the window.
QString GerarArquivoRemessa(TDados& dados, int id);
void CancelarRemessa(TDados& dados, int id);
void MarcarRemessaProcessada(TDados& dados, int id);
