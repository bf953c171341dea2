#pragma once
// The e-commerce export file: the stock or the prices of the company's
// products marked for the web shop, one semicolon-separated line per item (a
// product sold by grid through its grid rows), written into the company's
// folder for the platform's import to pick up. Nothing goes over a network.
#include <QDateTime>
#include <QString>

class TDados;

enum class TOpcaoExportacao { Saldo, Precos, Produtos };

struct TResultadoExportacao {
    bool Gerado = false;  // false: no product marked, no file written
    int Itens = 0;
    QString Arquivo;
};

// "ddMMhhnn.txt" (each part with two digits) in the company's PASTA_MAGENTO.
QString NomeDoArquivoEcommerce(const QString& pasta, const QDateTime& agora);

// Writes the file for the company `empresa` at the moment `agora`. Only the
// products of that company go. The file appears whole or not at all; errors
// (a folder that cannot be written, a database failure) are raised.
TResultadoExportacao ExportarEcommerce(TDados& dados, int empresa, TOpcaoExportacao opcao, const QDateTime& agora);
