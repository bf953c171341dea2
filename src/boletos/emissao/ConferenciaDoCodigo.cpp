#include "boletos/emissao/ConferenciaDoCodigo.h"

#include "boletos/ConfigCobranca.h"
#include "boletos/RegrasBoleto.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/fiscal/boleto/CodigoBoleto.h"

namespace {
QString Digitos(const QString& t) {
    QString d;
    for (QChar c : t)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
    return d;
}
}  // namespace

TConferenciaDoCodigo ConferirCodigoDoBanco(const TConfigCobranca& c, const QString& codigoDoBanco, const QString& nossoNumero,
                                           const QString& numero, const QDate& vencimento, const Decimal& valor) {
    TConferenciaDoCodigo r;
    if (!regras_boleto::ComparaCodigoDeBarras(c.TipoCobranca)) return r;
    const QString banco = regras_boleto::LinhaParaCodigoDeBarras(codigoDoBanco);
    if (banco.isEmpty()) {
        r.BancoSemCodigo = true;
        r.Motivo = QStringLiteral("o banco nao devolveu o codigo de barras");
        r.Confere = !regras_boleto::BoletoImpressoPeloPdfDoBanco(c.TipoCobranca, true, c.VersaoApi, c.Conta.Carteira);
        return r;
    }
    QString nosso = Digitos(nossoNumero);
    if (nosso.isEmpty()) {
        if (regras_boleto::BancoNumeraOBoleto(c.TipoCobranca, true, c.VersaoApi, c.Conta.Carteira)) {
            r.Confere = false;
            r.Motivo = QStringLiteral("o banco nao devolveu o Nosso Numero");
            return r;
        }
        nosso = Digitos(numero);
    }
    boleto::TContaBoleto conta = c.Conta;
    // C6 Bank says in the code's last digit who issued the slip.
    if (regras_boleto::EhBanco(c.TipoCobranca, "cobBancoC6")) conta.Modalidade = banco.right(1);
    QString sistema;
    try {
        sistema = boleto::MontarCodigoBarras(c.Conta.Banco, vencimento, valor.Mantissa(), boleto::CampoLivreRegistrado(conta, nosso));
    } catch (const std::exception& e) {
        r.Confere = false;
        r.Motivo = MensagemDaExcecao(e);
        return r;
    }
    if (sistema == banco) return r;
    r.Confere = false;
    r.Motivo = QStringLiteral("codigo de barras do banco ") + banco + QStringLiteral(", do sistema ") + sistema;
    r.Diferencas = regras_boleto::DiferencasDoCodigoDeBarras(c.TipoCobranca, banco, sistema);
    return r;
}

bool TBoletosQueNaoConferem::Anotar(const QString& documento, const TConferenciaDoCodigo& c) {
    if (c.Confere) return true;
    LogAviso(QStringLiteral("Boleto"), QStringLiteral("boleto registrado e nao ") + m_acao + QStringLiteral(": o codigo de barras nao confere"),
             documento + QStringLiteral(": ") + c.Motivo);
    if (c.BancoSemCodigo) {
        m_semCodigo << documento;
    } else {
        if (m_naoConfere.isEmpty()) m_diferencas = c.Diferencas;
        m_naoConfere << documento;
    }
    return false;
}

void TBoletosQueNaoConferem::Avisar(const QString& tipo) const {
    const QString sep = QStringLiteral(", ");
    if (!m_naoConfere.isEmpty())
        ::Avisar(QStringLiteral("Boleto"), regras_boleto::MensagemCodigoNaoConfere(m_naoConfere.join(sep), tipo, m_acao, m_diferencas));
    if (!m_semCodigo.isEmpty())
        ::Avisar(QStringLiteral("Boleto"), regras_boleto::MensagemBancoSemCodigo(m_semCodigo.join(sep), tipo, m_acao));
}
