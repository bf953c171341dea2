// The till's checkout scale: connecting it when the till shows, and reading
// the weight of a weighed product into the quantity field.
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "pos/BalancaPDV.h"
#include "pos/ProdutoPDV.h"
#include "pos/telas/FrmPDV.h"

#include <QLineEdit>
#include <QLocale>

namespace {
const QString kPDV = QStringLiteral("PDV");
// How long the till waits for the scale's answer.
constexpr int kEsperaPesoMs = 2000;
}  // namespace

void TFrmPDV::ConfigurarBalanca() {
    if (!Terminal.LerPeso) return;
    if (!ACBrBAL1) {
        ACBrBAL1 = std::make_unique<TBalancaPDV>();
        ACBrBAL1->OnLePeso = [this](const Decimal& peso, const QString& resposta) { ACBrBAL1LePeso(peso, resposta); };
    }
    ACBrBAL1->Desativar();
    const TTerminalPDV& t = Terminal;
    ACBrBAL1->Config = ConfigDaBalanca(t.BalancaMarca, t.BalancaPorta, t.BalancaHandshaking, t.BalancaParidade,
                                       t.BalancaStopBits, t.BalancaDataBits, t.BalancaVelocidade);
    try {
        if (t.BalancaPorta.isEmpty()) throw Excecao(QString::fromUtf8("A porta da balança não foi configurada."));
        if (ACBrBAL1->Config.Modelo <= 0) throw Excecao(QString::fromUtf8("Modelo da balança não configurado."));
        ACBrBAL1->Ativar();
        LogInfo(kPDV, QStringLiteral("balanca ligada"),
                QStringLiteral("porta %1 | modelo %2 | %3 bps")
                    .arg(t.BalancaPorta, t.BalancaMarca)
                    .arg(ACBrBAL1->Config.Serial.Velocidade));
    } catch (const std::exception& e) {
        LogErro(kPDV, QStringLiteral("balanca nao ligou"),
                QStringLiteral("porta %1 | modelo %2 | %3").arg(t.BalancaPorta, t.BalancaMarca, MensagemDaExcecao(e)));
        MostrarErro(QStringLiteral("Erro"), QString::fromUtf8("Erro ao configurar a balança:\r\n") + MensagemDaExcecao(e));
    }
}

// True when the entry may go on: a product that is not weighed, a computer
// without a scale, or a weight read into the quantity field. A reading that
// brings no weight is shown and stops the entry, so a weighed product never
// sells by the typed quantity.
bool TFrmPDV::LerPesoDaBalanca() {
    const TProdutoPDV* p = m_busca->Produto() ? &*m_busca->Produto() : nullptr;
    if (!p || !p->Pesado || !Terminal.LerPeso) return true;
    if (!ACBrBAL1 || !ACBrBAL1->Ativo()) {
        LogAviso(kPDV, QStringLiteral("balanca desligada"), QStringLiteral("produto %1").arg(p->Codigo));
        Avisar(QStringLiteral("Aviso"), QString::fromUtf8("A balança não está conectada ou está desligada. Verifique a conexão."));
        return false;
    }
    try {
        const Decimal peso = ACBrBAL1->LePeso(kEsperaPesoMs);
        if (peso > Decimal()) return true;
        throw Excecao(QString::fromUtf8("A balança respondeu sem um peso: \"%1\".").arg(ACBrBAL1->UltimaResposta.trimmed()));
    } catch (const std::exception& e) {
        LogAviso(kPDV, QStringLiteral("peso nao lido"), QStringLiteral("produto %1 | %2").arg(p->Codigo).arg(MensagemDaExcecao(e)));
        MostrarErro(QStringLiteral("Erro"), QString::fromUtf8("Erro ao ler peso da balança:\r\n") + MensagemDaExcecao(e));
        return false;
    }
}

void TFrmPDV::ACBrBAL1LePeso(const Decimal& peso, const QString& resposta) {
    if (peso > Decimal()) {
        static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
        edtQtdP->setText(brasil.toString(peso.ComEscala(4).ParaDouble(), 'f', 4));
        LogPasso(kPDV, QStringLiteral("peso lido"), QStringLiteral("%1 | %2").arg(peso.ComEscala(4).ParaTexto(), resposta.trimmed()));
        return;
    }
    switch (int(peso.Truncado(0).Mantissa())) {
    case CodigoPesoBalanca::kSobrepeso: throw Excecao(QStringLiteral("Sobrepeso !"));
    case CodigoPesoBalanca::kNegativo: throw Excecao(QStringLiteral("Peso Negativo !"));
    case CodigoPesoBalanca::kInstavel: throw Excecao(QStringLiteral("Peso Instavel ! \r\nTente Nova Leitura"));
    case CodigoPesoBalanca::kSemResposta: throw Excecao(QString::fromUtf8("TimeOut !\r\nColoque o produto sobre a Balança!"));
    default: break;
    }
}
