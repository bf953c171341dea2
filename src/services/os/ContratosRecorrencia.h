#pragma once
// The recurrence contracts as the contracts window keeps them: the list, a
// new contract, the checks before saving, saving, deleting and the summary
// of the model order. The generation itself is TOSController::GerarOSRecorrentes.
#include <QDate>
#include <QString>
#include <memory>
#include <optional>

class TConsulta;
class TDados;

struct TContratoRecorrencia {
    int Codigo = 0;
    QString Descricao;
    int Modelo = 0;
    int Periodicidade = 30;
    QDate Proxima, Fim;
    bool Ativo = true;
    QString Observacao;
};

// Why a contract was not saved, and the field to go back to.
struct TRecusaContrato {
    QString Mensagem, Campo;
    bool Vazia() const { return Mensagem.isEmpty(); }
};

// Every contract with the model order's customer (CLIENTE), by code.
std::unique_ptr<TConsulta> ListarContratos(TDados& d);
TContratoRecorrencia LerContrato(TDados& d, int codigo);
// A new contract: its code, active, every 30 days, first generation in 30 days.
TContratoRecorrencia NovoContrato(TDados& d, const QDate& hoje);
TRecusaContrato ConferirContrato(TDados& d, const TContratoRecorrencia& c);
// Checks, writes (insert or update) and commits.
TRecusaContrato GravarContrato(TDados& d, const TContratoRecorrencia& c);
void ExcluirContrato(TDados& d, int codigo);

// "Modelo: NAME  ·  R$ 0,00", or the model's problem (Erro).
struct TResumoModelo {
    QString Texto;
    bool Erro = false;
};
TResumoModelo ResumoDoModelo(TDados& d, int modelo);

// The list's ATIVO as shown ("Sim", "Não" or the raw text) and as typed:
// "Sim"/"S" → "S", "Não"/"Nao"/"N" → "N", empty → null; anything else
// raises "Use Sim ou Não.".
QString TextoDoAtivo(const QString& guardado);
std::optional<QString> AtivoDigitado(const QString& texto);
