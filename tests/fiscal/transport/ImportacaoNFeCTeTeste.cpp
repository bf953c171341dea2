// An NF-e XML imported into the open road CT-e.
#include "LojaCTe.h"

#include "fiscal/transport/ImportacaoNFeCTe.h"
#include "platform/base/Excecao.h"
#include "platform/fiscal/XmlNFe.h"

namespace {
// Adds to the open CT-e of LojaCTe a signed NF-e file in a temporary folder. The folder is deleted
// with the fixture, so paths from Arquivo hold for one test.
class ImportacaoCTe : public LojaCTe {
protected:
    QString Arquivo(TNFe n) {
        return CertificadosDeTeste::Gravar(pasta.filePath("nfe.xml"), NotasDeTeste::Autorizada(std::move(n), *certificado));
    }
    QTemporaryDir pasta;
};
}  // namespace

TEST_F(ImportacaoCTe, XmlDaNFeCriaODestinatarioEUmItemESomaACarga) {
    TNFe n = NotasDeTeste::NFeCompleta(77);
    // The recipient is turned into a person: with the CNPJ emptied, the CPF 52998224725 has to
    // come out as FÍSICA and 529.982.247-25.
    n.infNFe.dest->CNPJ.clear();
    n.infNFe.dest->CPF = "52998224725";
    const QString arquivo = Arquivo(n);
    // Expected key and total come from the file as written, since Autorizada receives its own copy
    // of the note.
    const TNFe lida = LerXmlNFe([&] { QFile f(arquivo); f.open(QIODevice::ReadOnly); return f.readAll(); }());
    const TImportacaoNFe r = ImportarNFePorXml(*con, cte.Codigo, 1, 1, arquivo);
    EXPECT_EQ(r.numero, 77);
    EXPECT_EQ(Valor(QStringLiteral("select PESSOA || '|' || CNPJ from CTE_DESTINATARIO where CODIGO = %1").arg(r.destinatario)),
              "FÍSICA|529.982.247-25");
    // The Id is "NFe" followed by the key, so mid(3) leaves the 44 digits.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from CTE_DETALHE where FK_CTE_MASTER = %1 and CHAVE = '%2'")
                        .arg(cte.Codigo).arg(lida.infNFe.Id.mid(3))), "1");
    // The import adds to the 25000 that the fixture stored as cargo value; it does not replace it.
    EXPECT_EQ(Valor(QStringLiteral("select VALOR_CARGA from CTE_MASTER where CODIGO = %1").arg(cte.Codigo)),
              (Decimal(25000, 0) + lida.infNFe.total.ICMSTot.vNF).ComEscala(2).ParaTexto());
    EXPECT_EQ(Valor(QStringLiteral("select FK_DESTINATARIO from CTE_MASTER where CODIGO = %1").arg(cte.Codigo)), QString::number(r.destinatario));
    // The same note again finds the recipient it created.
    EXPECT_EQ(ImportarNFePorXml(*con, cte.Codigo, 1, 1, arquivo).destinatario, r.destinatario);
}

TEST_F(ImportacaoCTe, ArquivoInvalidoNaoGravaNada) {
    // The fixture already holds two items, hence a comparison with the earlier count instead of
    // zero.
    const QString antes = Valor("select count(*) from CTE_DETALHE");
    try {
        ImportarNFePorXml(*con, cte.Codigo, 1, 1, pasta.filePath("nao-existe.xml"));
        FAIL();
    } catch (const Excecao& e) {
        EXPECT_EQ(e.Mensagem(), "Arquivo Inválido!");
    }
    CertificadosDeTeste::Gravar(pasta.filePath("ruim.xml"), "<NFe><infNFe");
    EXPECT_THROW(ImportarNFePorXml(*con, cte.Codigo, 1, 1, pasta.filePath("ruim.xml")), std::exception);
    EXPECT_EQ(Valor("select count(*) from CTE_DETALHE"), antes);
}
