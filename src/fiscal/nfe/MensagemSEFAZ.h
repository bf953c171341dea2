#pragma once
// The tax authority's answers translated for people: a status code (cStat)
// through the code table, or a free error text (a refusal quoted in an
// exception, a schema message, a certificate or communication failure).
#include <QString>

enum class TSeveridadeSEFAZ { svInfo, svSucesso, svAlerta, svErro };

struct TMensagemSEFAZ {
    int cStat = 0;
    QString Titulo, Descricao, AcaoSugerida;
    TSeveridadeSEFAZ Severidade = TSeveridadeSEFAZ::svErro;
    bool PermiteRetry = false;
};

TMensagemSEFAZ NovaMensagemSEFAZ(int cStat, const QString& titulo, const QString& descricao, const QString& acao,
                                 TSeveridadeSEFAZ severidade, bool permiteRetry);
TMensagemSEFAZ TraduzirCStat(int cStat, const QString& xMotivo);
bool CStatAutorizado(int cStat);
bool CStatDuplicidade(int cStat);
bool CStatUsoDenegado(int cStat);

TMensagemSEFAZ TraduzirErroSEFAZ(const QString& texto);
TMensagemSEFAZ TraduzirMensagemSEFAZ(const QString& texto);
bool ErroDeComunicacao(const QString& texto);
// Refusal recognised inside a free text, with the guessed code (0 when none).
bool EhRejeicaoSEFAZ(const QString& texto, int* codigo = nullptr);
QString AcaoPorCampo(const QString& campo);
