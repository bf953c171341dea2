#pragma once
// The charging configuration as its window edits it: the company's row read
// (or a new one with its defaults), and saved after the checks of the row.
// The bank web interface's secrets are stored protected and never returned
// in clear: the window shows them masked and sends them only when retyped.
#include <QString>

class TDados;

struct TEdicaoConfigCobranca {
    bool Nova = false;
    QString TipoCobranca;
    int CodBanco = 0;
    // EspecieDoc: the document kind on the slip (empty prints "DM"); Aceite:
    // accepted when it starts with "S".
    QString Agencia, AgenciaDigito, Conta, ContaDigito, CodCedente, Convenio, Carteira, Modalidade, EspecieDoc, Moeda, Aceite,
        LocalPagamento, Instrucao1, Instrucao2, Cnab = QStringLiteral("CNAB 240");
    // The bank interface's version (empty: the bank's own default).
    QString VersaoApi;
    QString DirEnvia, DirRecebe, DirRecebeBkp;
    int NumeroBoleto = 0;
    QString FormaRegistro = QStringLiteral("C");
    QString ClientId, KeyUser, ArqCrt, ArqKey, ArqPfx, Scope;
    // The printed layout, 0 (standard) to 10 (booklet A5).
    int LayoutImpressao = 0;
    // A boleto with PIX asked of the bank; the key's kind (0 none, 1 e-mail,
    // 2 CPF, 3 CNPJ, 4 mobile phone, 5 random) and the key.
    bool Pix = false;
    int PixTipoChave = 0;
    QString PixChave;
    // As typed: fine %, interest % a month, protest after days ("" is 0).
    QString Multa, JurosMes, DiasProtesto;
    // 0 production, 1 homologation (Asaas: its sandbox).
    int Ambiente = 0;
    // Typed anew in the window (empty: the stored value stays). KeyUser only
    // says whether one is stored ("********"); the Asaas key is a secret.
    QString NovoClientSecret, NovaKeyUser, NovaSenhaPfx;
    bool TemClientSecret = false, TemSenhaPfx = false;
};

TEdicaoConfigCobranca LerEdicaoConfigCobranca(TDados& dados);
// Checks (raising with the window's messages) and writes the row.
void GravarConfigCobranca(TDados& dados, const TEdicaoConfigCobranca& edicao);
