#pragma once
// "Importar para o MDF-e": one document into the open manifest: a road
// CT-e of the company by its number, or a CT-e or NF-e XML of anyone (read
// by the engine's safe reader). The recipient is found by its CNPJ/CPF or
// registered; the manifest's route ends and its totals follow. A key
// already in the manifest is refused. Every refusal is a Portuguese
// message and nothing is written.
#include <QByteArray>
#include <QString>

class TConexao;

struct TImportacaoMDFe {
    bool Importado = false;
    QString Mensagem;   // the refusal, or a warning about what came in
};

// The acceptance rule of a CT-e number: true with its code, or the refusal.
bool ValidarCTePorNumero(TConexao& conexao, int numero, int empresa, QString& mensagem, int& codigo);
TImportacaoMDFe ImportarCTePorNumero(TConexao& conexao, int mdfe, int empresa, int numero, int usuario);
// An NF-e of the company by its number (of several rows, the authorised one
// with a key, the newest first): its customer becomes the recipient, its
// total the value, PESOB the weight, its carrier the manifest's.
TImportacaoMDFe ImportarNFePorNumero(TConexao& conexao, int mdfe, int empresa, int numero, int usuario);
TImportacaoMDFe ImportarXmlNoMDFe(TConexao& conexao, int mdfe, const QByteArray& xml, int usuario);
