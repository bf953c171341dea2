/*
 * Binds the retransmission queue to the program's live data: a scan builds or reuses a queue,
 * which calls back into the set-up and sending code here for each due note. Once the notes are
 * done, the queue's end hook settles pending numbers. Both routes read the company's configuration
 * and open its certificate anew, so nothing of either is kept between calls.
 */
#include "fiscal/nfce/FilaNFCeDoPrograma.h"

#include "core/data/Dados.h"
#include "fiscal/nfce/FilaTransmissaoNFCe.h"
#include "fiscal/nfce/NumeroPendenteNFCe.h"
#include "fiscal/nfce/ServiceNFCe.h"
#include "fiscal/nfe/ConfiguracaoNFe.h"
#include "platform/base/Excecao.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/EsquemaFiscal.h"

#include <map>
#include <memory>

namespace FilaNFCeDoPrograma {

bool Retransmitir(TDados& dados, int fkVenda, int fkNfce, const QString& pastaCertificados, const QString& arquivoCAs) {
    // Declared outside the try so that only set-up failures are caught here; an exception from the
    // sending below goes up to the queue, which logs it as RETRY_FAIL.
    std::shared_ptr<TClienteSefaz> cliente;
    try {
        const TConfiguracaoNFe c = ConfiguracaoNFe::ConfiguraNFe(dados.Conexao, dados.idEmpresa, QStringLiteral("NFCe"), {});
        TConfigClienteSefaz cc = ConfiguracaoNFe::ConfigDoCliente(c);
        if (!arquivoCAs.isEmpty()) cc.arquivoCAs = arquivoCAs;
        cliente = std::make_shared<TClienteSefaz>(cc, ConfiguracaoNFe::AbrirCertificado(c, pastaCertificados));
    } catch (const std::exception& e) {
        // With no client available, this service serves only to log the error and record the
        // attempt.
        TServiceNFCe sem(dados.Conexao, nullptr, dados.idUsuario);
        sem.Log().RegistrarExcecao(fkNfce, fkVenda, QStringLiteral("ConfiguraNFe na fila: ") + MensagemDaExcecao(e));
        sem.RegistrarTentativa(fkNfce, 0, QStringLiteral("Falha ConfiguraNFe - reten para proximo tick"));
        return false;
    }
    TServiceNFCe svc(dados.Conexao, cliente, dados.idUsuario);
    return svc.RetransmitirPelaFila(fkVenda, fkNfce);
}

int ResolverPendentes(TDados& dados, const QString& pastaCertificados, const QString& arquivoCAs) {
    // Asked first, so a scan with no pending numbers returns without reading configuration or
    // opening a certificate.
    if (!TNumeroPendenteNFCe::HaPendentes(dados.Conexao, dados.idEmpresa)) return 0;
    const TConfiguracaoNFe c = ConfiguracaoNFe::ConfiguraNFe(dados.Conexao, dados.idEmpresa, QStringLiteral("NFCe"), {});
    TConfigClienteSefaz cc = ConfiguracaoNFe::ConfigDoCliente(c);
    if (!arquivoCAs.isEmpty()) cc.arquivoCAs = arquivoCAs;
    TContextoPendentes ctx;
    ctx.empresa = dados.idEmpresa;
    ctx.cnpjEmitente = c.Certificado.CNPJ;
    ctx.tpAmb = c.tpAmb;
    // Opened once and shared: the context and the client must work with the same certificate.
    ctx.certificado = ConfiguracaoNFe::AbrirCertificado(c, pastaCertificados);
    ctx.cliente = std::make_shared<TClienteSefaz>(cc, ctx.certificado);
    ctx.pastaEsquemas = EsquemaFiscal::PastaEmUso(c.PathSchemas);
    ctx.idUsuario = dados.idUsuario;
    return TNumeroPendenteNFCe::Resolver(dados.Conexao, ctx);
}

void Varrer(TDados& dados) {
    // One queue per company, kept between scans: it carries the "scan
    // running" mark that stops a scan from starting inside another.
    static std::map<std::pair<TDados*, int>, std::unique_ptr<TFilaTransmissaoNFCe>> filas;
    // The first scan for a pair finds an empty pointer here and builds the queue; later scans
    // reuse it.
    auto& fila = filas[{&dados, dados.idEmpresa}];
    if (!fila) {
        TDados* d = &dados;
        fila = std::make_unique<TFilaTransmissaoNFCe>(dados.Conexao, dados.idEmpresa, [d](int venda, int nota) {
            return Retransmitir(*d, venda, nota, CertificadoLocal::PastaPadrao());
        });
        fila->AoFimDoTick = [d] { ResolverPendentes(*d, CertificadoLocal::PastaPadrao()); };
    }
    fila->ProcessarAgora();
}
}  // namespace FilaNFCeDoPrograma
