// The certificate list window over a folder of test PKCS#12 files, and the
// status texts the engine gives the program's status window.
#include "core/dialogs/Dialogo.h"
#include "fiscal/nfe/telas/FrmCertificados.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/EventoNFe.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "platform/fiscal/StatusFiscal.h"
#include "platform/fiscal/XmlNFe.h"
#include "sim/sefaz/SefazSimulada.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(JanelaCertificados, ListaCNPJVencimentoEVencidoEInstala) {
    QTemporaryDir dir;
    const QString pasta = dir.filePath("Certificados");
    QDir().mkpath(pasta);
    CertificadosDeTeste::Gravar(pasta + "/a.pfx", CertificadosDeTeste::Pfx("11222333000181", "LOJA TESTE LTDA", "s",
                                                                           QDateTime(QDate(2029, 5, 20), QTime(12, 0), Qt::UTC)));
    CertificadosDeTeste::Gravar(pasta + "/b.pfx", CertificadosDeTeste::Pfx("11222333000181", "LOJA TESTE LTDA", "s",
                                                                           QDateTime::currentDateTimeUtc().addDays(-3)));
    QStringList dialogos;
    // The presenter is global and this one writes to a local list, so it must be removed before
    // the test returns. Answering 0 at once keeps the test from waiting for a click.
    DefinirApresentadorDialogo([&](const TPedidoDialogo& p) {
        dialogos << p.titulo + ": " + p.mensagem;
        return TRespostaDialogo{0, {}};
    });
    // The password given here must be the one the files were made with, or they would not be
    // listed.
    TFrmCertificados janela("s", pasta);
    QStringList linhas = janela.Linhas();
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0], "LOJA TESTE LTDA | CNPJ 11222333000181 | vence em 20/05/2029");
    EXPECT_TRUE(linhas[1].contains("| VENCIDO em ")) << linhas[1].toStdString();

    // Written beside the watched folder, not in it, so the list can grow from 2 to 3 only through
    // Instalar.
    const QString novo = CertificadosDeTeste::Gravar(dir.filePath("novo.pfx"),
                                                     CertificadosDeTeste::Pfx("55444333000122", "FILIAL LTDA", "s"));
    janela.Instalar(novo);
    EXPECT_EQ(janela.Linhas().size(), 3);
    ASSERT_FALSE(dialogos.isEmpty());
    EXPECT_TRUE(dialogos.last().startsWith("Certificado instalado: FILIAL LTDA | CNPJ 55444333000122")) << dialogos.last().toStdString();
    // A missing path is told in a dialog, not thrown to the caller.
    janela.Instalar(dir.filePath("nao-existe.pfx"));
    EXPECT_TRUE(dialogos.last().contains("não foi encontrado")) << dialogos.last().toStdString();
    DefinirApresentadorDialogo({});
}

TEST(StatusFiscal, CadaPedidoASefazMostraSeuTextoEVoltaAoOcioso) {
    TSefazSimulada sim(NotasDeTeste::PastaEsquemas());
    // This base address is shared by the whole process; it is cleared at the end so that later
    // tests do not call a simulator that is gone.
    EnderecosSefaz::DefinirBaseDeTeste(sim.Base());
    auto cert = TCertificadoA1::DeBytes(CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA", "st"), "st");
    TConfigClienteSefaz c;
    c.uf = "SP";
    c.modelo = "65";
    c.arquivoCAs = sim.ArquivoCA();
    TClienteSefaz cliente(c, cert);
    QStringList textos;
    // Set after the client is built, so the list holds only what the two requests announce.
    StatusFiscal::DefinirAoMudar([&](const QString& t) { textos << t; });
    cliente.StatusServico();
    TEventoNFe e;
    e.CNPJ = NotasDeTeste::CnpjEmitente;
    // The Id is "NFe" followed by the 44-digit key; mid(3) drops the prefix, since the event takes
    // the bare key.
    e.chNFe = NotasDeTeste::NFCeSimples(71).infNFe.Id.mid(3);
    e.nProt = "135260000000001";
    e.xJust = "Venda desfeita a pedido do cliente";
    TDocXml ev = EventoNFe::MontarAssinado({e}, 1, *cert, NotasDeTeste::PastaEsquemas());
    cliente.EnviarEvento(XmlDoDocumento(ev.get(), true));
    // The callback refers to the local list, so it is removed before that list goes away.
    StatusFiscal::DefinirAoMudar({});
    EnderecosSefaz::DefinirBaseDeTeste({});
    // Each request leaves two entries, its text and then an empty one, which puts the window back
    // to idle. Two requests give four, in this order.
    EXPECT_EQ(textos, (QStringList{"Verificando Status do servico...", "", "Enviando cancelamento de NFe...", ""}));
}
