#pragma once
// Reading the bank's return files waiting in the company's return folder:
// each file is stored with its occurrences and settles the paid boletos in
// one transaction, then moves into the folder's BKP subfolder.
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

class TDados;

struct TResumoRetorno {
    int Arquivos = 0, Titulos = 0, Baixados = 0, EmParte = 0, Manuais = 0;
    // The summary dialog's text; empty when no file was stored.
    QString Texto() const;
};

// `confirmarDeNovo` answers "Atenção!!! Este arquivo já foi processado!
// Continua mesmo assim ?" (false ends the reading there). Raises with the
// window's messages; files stored before a failure stay stored.
TResumoRetorno LerArquivosDeRetorno(TDados& dados, const std::function<bool()>& confirmarDeNovo);
struct TRetornoGuardado {
    int Id = 0, Situacao = 0, Titulos = 0;
    QString Nome, Md5;
    QDateTime Cadastro;
};
// The company's stored files, newest number first.
QList<TRetornoGuardado> ListarRetornos(TDados& dados);
// The stored file archived without processing ('2') and moved to BKP.
void ArquivarRetorno(TDados& dados, int idRetorno);
// Moves `pasta`/`nome` into `pasta`/BKP (an older copy there takes a
// millisecond suffix). Raises when the folder cannot be created or the move fails.
void MoverParaBkp(const QString& pasta, const QString& nome);
