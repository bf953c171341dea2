// The way out of the model: key, schema, CSRT of the technical responsible,
// signature.
#include "CertificadosDeTeste.h"
#include "NotasDeTeste.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/EmissaoNFe.h"
#include "platform/fiscal/EsquemaFiscal.h"

#include <gtest/gtest.h>

namespace {
std::shared_ptr<TCertificadoA1> Certificado() {
    static auto c = TCertificadoA1::DeBytes(
        CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA DE TESTE LTDA", "em"), "em");
    return c;
}
EmissaoNFe::TOpcoes Opcoes() {
    EmissaoNFe::TOpcoes o;
    o.arquivoXsd = EsquemaFiscal::ArquivoNFe(NotasDeTeste::PastaEsquemas());
    return o;
}
}  // namespace

TEST(EmissaoNFe, HashCSRTDoExemploDaNotaTecnica) {
    EXPECT_EQ(EmissaoNFe::HashCSRT("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO",
                                   "41180678393592000146558900000006041028190697"),
              "aWv6LeEM4X6u4+qBI2OYZ8grigw=");
}

TEST(EmissaoNFe, ResponsavelTecnicoLevaIdEHashDoCSRT) {
    struct Caso {
        const char* nome;
        int idConfig;
        const char* idNaNota;
        const char* csrt;
        const char* idEsperado;   // empty: neither idCSRT nor hashCSRT goes
    };
    const Caso casos[] = {
        {"id da configuracao", 1, "", "CSRT-DE-TESTE-123", "01"},
        {"id da nota", 0, "7", "CSRT-DE-TESTE-123", "07"},
        {"sem CSRT o id sozinho sai", 0, "7", "", ""},
        {"sem id nada sai", 0, "", "CSRT-DE-TESTE-123", ""},
    };
    int numero = 300;
    for (const Caso& c : casos) {
        TNFe n = NotasDeTeste::NFeCompleta(++numero);
        n.infNFe.infRespTec->idCSRT = c.idNaNota;
        EmissaoNFe::TOpcoes o = Opcoes();
        o.idCSRT = c.idConfig;
        o.csrt = c.csrt;
        TDocXml doc = EmissaoNFe::MontarAssinada(n, *Certificado(), o);
        const QStringList erros = EsquemaFiscal::Validar(doc.get(), o.arquivoXsd, true);
        EXPECT_TRUE(erros.isEmpty()) << c.nome << ": " << erros.join('\n').toStdString();
        EXPECT_TRUE(AssinaturaXml::Verificar(doc.get())) << c.nome;
        xmlNode* resp = BuscarXml(RaizXml(doc.get()), "infRespTec");
        EXPECT_EQ(TextoDe(resp, "idCSRT").toStdString(), c.idEsperado) << c.nome;
        const QString hash = QString(c.idEsperado).isEmpty() ? QString()
                                                             : EmissaoNFe::HashCSRT(c.csrt, n.infNFe.Id.mid(3));
        EXPECT_EQ(TextoDe(resp, "hashCSRT").toStdString(), hash.toStdString()) << c.nome;
    }
}

// The schema is checked while the signature is computed: a note it refuses
// leaves with the schema's message, and one it takes comes out signed.
TEST(EmissaoNFe, SoSaiAssinadaANotaQueOSchemaAceita) {
    TNFe boa = NotasDeTeste::NFCeDeItens(3);
    TDocXml doc = EmissaoNFe::MontarAssinada(boa, *Certificado(), Opcoes());
    QString erro;
    EXPECT_TRUE(AssinaturaXml::Verificar(doc.get(), &erro)) << erro.toStdString();

    TNFe ruim = NotasDeTeste::NFCeDeItens(3);
    ruim.infNFe.det[2].prod.NCM = "123";
    try {
        EmissaoNFe::MontarAssinada(ruim, *Certificado(), Opcoes());
        FAIL() << "nota fora do schema saiu assinada";
    } catch (const ErroEsquema& e) {
        EXPECT_TRUE(e.Mensagem().contains("/NFe/infNFe/det[3]/prod/NCM")) << e.Mensagem().toStdString();
    }
}
