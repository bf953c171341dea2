/*
 * Asks the tax authority what it knows about an access key and reduces the answer to known,
 * unknown or no answer. Fiscal numbering calls it through the hook installed at start-up, with the
 * company logged in at that moment.
 */
#include "fiscal/nfe/ConsultaDeChaveFiscal.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "fiscal/nfe/ConfiguracaoNFe.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ClienteSefaz.h"

namespace ConsultaDeChaveFiscal {

// Exceptions of the standard family, from missing settings to a network failure, are logged and
// become SemResposta, so a query that couldn't be made isn't mistaken for an unknown key.
TSituacaoChave Situacao(TConexao& conexao, int empresa, const QString& modelo, const QString& chave,
                        const QString& pastaCertificados, const QString& arquivoCAs) {
    try {
        const TConfiguracaoNFe c = ConfiguracaoNFe::ConfiguraNFe(
            conexao, empresa, modelo == QLatin1String("65") ? QStringLiteral("NFCe") : QStringLiteral("NFe"), {});
        TConfigClienteSefaz cc = ConfiguracaoNFe::ConfigDoCliente(c);
        cc.arquivoCAs = arquivoCAs;
        TClienteSefaz cliente(cc, ConfiguracaoNFe::AbrirCertificado(c, pastaCertificados));
        const TRespostaSefaz r = cliente.ConsultarProtocolo(chave);
        LogInfo(QStringLiteral("Fiscal"), QStringLiteral("consulta da chave antes de devolver o numero"),
                QStringLiteral("chave %1 cStat %2").arg(chave).arg(r.cStat));
        if (r.cStat == 217) return TSituacaoChave::Desconhecida;
        // The authority answered about this note (authorised, cancelled, denied...).
        if (r.cStat == 100 || r.cStat == 101 || r.cStat == 110 || r.cStat == 150 || r.cStat == 151 ||
            r.cStat == 155 || r.cStat == 301 || r.cStat == 302 || r.cStat == 303)
            return TSituacaoChave::Conhecida;
        // Any other code, such as 108 for a paused service, says nothing about the note and counts
        // as no answer.
        return TSituacaoChave::SemResposta;
    } catch (const std::exception& e) {
        LogAviso(QStringLiteral("Fiscal"), QStringLiteral("consulta da chave sem resposta"),
                 QStringLiteral("chave %1: %2").arg(chave, MensagemDaExcecao(e)));
        return TSituacaoChave::SemResposta;
    }
}

void Instalar(TDados& dados) {
    // Captures dados by reference, so it must outlive the hook.
    TNumeracaoFiscal::DefinirConsultaDeChave([&dados](const QString& modelo, const QString& chave) {
        return Situacao(dados.Conexao, dados.idEmpresa, modelo, chave, CertificadoLocal::PastaPadrao());
    });
}
}  // namespace ConsultaDeChaveFiscal
