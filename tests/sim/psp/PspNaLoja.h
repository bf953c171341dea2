#pragma once
// The shop set up to charge PIX at the simulated provider: homologation
// pointed at the simulator, the provider's credentials saved the way the
// configuration centre saves them (secrets protected), the shop's client
// certificate for mutual TLS in a PFX file of the program folder.
#include "checkout/DmPix.h"
#include "checkout/ProvedoresPix.h"
#include "core/data/Dados.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "registers/PixPSP.h"
#include "sim/psp/PspSimulado.h"

#include <QFile>

namespace PspNaLoja {
inline void Configurar(TDados& dados, const TPspSimulado& psp, const QString& pastaDoPfx, int banco = 1,
                       const QString& expiracao = QStringLiteral("3600")) {
    ProvedoresPix::DefinirHomologacaoLocal(psp.Base(), psp.ArquivoCA());
    const QString pfx = pastaDoPfx + QStringLiteral("loja-pix.pfx");
    CertificadosDeTeste::Gravar(pfx, CertificadosDeTeste::Pfx(QStringLiteral("11222333000181"), QStringLiteral("LOJA TESTE"),
                                                              QStringLiteral("senha-pfx")));
    TCredenciaisPix c;
    c.codigo = banco;
    c.clientId = QStringLiteral("cliente-pix");
    c.clientSecret = QStringLiteral("segredo-pix");
    c.chavePix = QStringLiteral("11222333000181");
    c.arqPfx = pfx;
    c.senhaPfx = QStringLiteral("senha-pfx");
    c.expiracaoSeg = expiracao;
    TPixPSP(dados).Gravar(c);
    TTransacao tr(dados.Conexao);
    tr.Iniciar();
    TConsulta q(dados.Conexao, QStringLiteral("update EMPRESA set API_PIX_AMBIENTE = 1, API_PIX_BANCO = :B where CODIGO = 1"), &tr);
    q.Param(QStringLiteral("B")) = banco;
    q.Executar();
    tr.Commit();
    DescartarDmPix();
}
inline void Desfazer() {
    ProvedoresPix::DefinirHomologacaoLocal({}, {});
    DescartarDmPix();
}
}  // namespace PspNaLoja
