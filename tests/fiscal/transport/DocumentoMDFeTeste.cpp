// The road MDF-e built from its tables, checked against the official MDF-e
// 3.00 schemas (manifest and road modal), signed, and verified by xmlsec1.
#include "LojaMDFe.h"

#include "platform/base/Excecao.h"
#include "platform/fiscal/EsquemaFiscal.h"

namespace {
// Fixture shared by the document tests. They get their XML only through Assinado, so each scenario
// is also checked against the schemas and its signature is verified, whatever else the test
// asserts.
class DocumentoMDFe : public LojaMDFe {
protected:
    // Builds the manifest, signs it, stores it and returns the document parsed from the signed
    // bytes, so callers inspect what was really signed and not an earlier tree. The checks inside
    // are EXPECT, so a failure is recorded and the caller's own assertions still run. Give each
    // test its own nome, or one artifact overwrites another.
    TDocXml Assinado(const QString& nome, TOpcoesMDFe o = {}) {
        const TMDFeMontado m = Montar(o);
        const QByteArray assinado = AssinarMDFe(m.Xml, *certificado, NotasDeTeste::PastaEsquemas());
        const QString arquivo = ArtefatoMDFe(nome);
        CertificadosDeTeste::Gravar(arquivo, assinado);
        // The verifier is given a path, so the file has to be written before this line.
        EXPECT_TRUE(Xmlsec1ConfereMDFe(arquivo, QStringLiteral("infMDFe"))) << nome.toStdString();
        TDocXml doc = LerXmlSeguro(assinado);
        // An empty list of messages means the manifest and its road modal fit the schemas.
        EXPECT_EQ(EsquemaMDFe::ValidarMDFe(doc.get(), NotasDeTeste::PastaEsquemas()), QStringList()) << nome.toStdString();
        return doc;
    }
};
}  // namespace

TEST_F(DocumentoMDFe, ManifestoDeNFeLevaQNFeSemSeguroNemContratanteENaSerieDaLinha) {
    // The insurer and, below it, CNPJ_RESPONSAVEL are filled in on purpose. The zero counts of seg
    // and infContratante then prove that an NF-e manifest leaves them out even when the data
    // exists.
    Sql("insert into MDFE_SEGURADORA (CODIGO, FK_MDFE, RESPONSAVEL, NOME, CNPJ, APOLICE) values (1, 1, 'Emitente', 'SEGURADORA X', "
        "'61.198.164/0001-60', '123')");
    Sql("update MDFE_MASTER set CNPJ_RESPONSAVEL = '34.028.316/0001-03' where CODIGO = 1");
    TDocXml doc = Assinado(QStringLiteral("mdfe-nfe.xml"));
    xmlNode* raiz = RaizXml(doc.get());
    // Id is the four letters MDFe followed by the 44-digit key, so mid(4) leaves the bare key.
    const QString chave = AtributoXml(BuscarXml(raiz, "infMDFe"), "Id").mid(4);
    EXPECT_TRUE(ChaveAcesso::Valida(chave));
    // Offsets in the key count from 0: state (2 digits), year and month (4) and CNPJ (14) fill 0
    // to 19, so the model starts at 20, the series at 22 and the number at 25. Model 58 is the
    // MDF-e.
    EXPECT_EQ(chave.mid(20, 2), "58");
    EXPECT_EQ(chave.mid(22, 3), "003");   // the row's series, not the setting's 1
    EXPECT_EQ(chave.mid(25, 9), "000000008");
    xmlNode* ide = BuscarXml(raiz, "ide");
    EXPECT_EQ(TextoDe(ide, "tpEmit"), "2");
    EXPECT_EQ(TextoDe(ide, "serie"), "3");
    EXPECT_EQ(ContarXml(ide, "tpTransp"), 0);
    EXPECT_EQ(TextoDe(BuscarXml(ide, "infMunCarrega"), "xMunCarrega"), "PORTO ALEGRE");
    xmlNode* tot = BuscarXml(raiz, "tot");
    // The declared total and the number of infNFe elements below have to agree: both are 2 for the
    // fixture's two notes.
    EXPECT_EQ(TextoDe(tot, "qNFe"), "2");
    EXPECT_EQ(ContarXml(tot, "qCTe"), 0);
    EXPECT_EQ(ContarXml(raiz, "seg"), 0);
    EXPECT_EQ(ContarXml(raiz, "infContratante"), 0);
    EXPECT_EQ(ContarXml(raiz, "infNFe"), 2);
    // The unloading city is the recipient's ID_CIDADE, the same column whose absence
    // RecusasDaMontagem expects to be refused.
    EXPECT_EQ(TextoDe(BuscarXml(raiz, "infMunDescarga"), "cMunDescarga"), "4305108");
    EXPECT_EQ(TextoDe(BuscarXml(raiz, "veicTracao"), "cInt"), "001");
    EXPECT_EQ(TextoDe(BuscarXml(BuscarXml(raiz, "veicTracao"), "condutor"), "CPF"), "52998224725");
    // The QR text must carry the same key as the Id. tpAmb=2 is the test environment.
    EXPECT_TRUE(TextoDe(raiz, "qrCodMDFe").contains("chMDFe=" + chave + "&tpAmb=2"));
}

TEST_F(DocumentoMDFe, ManifestoDeCTeLevaQCTeSegurosEContratante) {
    Sql("update MDFE_MASTER set TIPO_MDFE = 'CTE', TIPO = 'ETC', QTD_CTE = 1, CNPJ_RESPONSAVEL = '34.028.316/0001-03' where CODIGO = 1");
    // The fixture's NF-e rows have to go, so that the CT-e added below is the only document and
    // matches QTD_CTE = 1.
    Sql("delete from MDFE_DETALHE");
    // 43 digits, with model 57 (CT-e) at offset 20. The check digit is computed and appended to
    // make the 44, so the number can be edited here without working it out by hand.
    const QString semDv = QStringLiteral("4326121122233300018157001000000041100000001");
    Documento(semDv + QString::number(ChaveAcesso::Digito(semDv)), 25000);
    Sql("insert into MDFE_SEGURADORA (CODIGO, FK_MDFE, RESPONSAVEL, NOME, CNPJ, APOLICE) values (1, 1, 'Tomador', 'SEGURADORA X', "
        "'61.198.164/0001-60', '123')");
    // Both endorsements point at insurer 1, so they must come out as two nAver inside the same
    // seg.
    Sql("insert into MDFE_AVERBACAO (CODIGO, FK_MDFE_SEGURADORA, AVERBACAO) values (1, 1, 'AV001')");
    Sql("insert into MDFE_AVERBACAO (CODIGO, FK_MDFE_SEGURADORA, AVERBACAO) values (2, 1, 'AV002')");
    TDocXml doc = Assinado(QStringLiteral("mdfe-cte.xml"));
    xmlNode* raiz = RaizXml(doc.get());
    // TIPO_MDFE decides this value: 1 for CTE here, 2 in the NF-e test. On the next line tpTransp
    // follows TIPO, where ETC gives 1 and TAC, in the complements test, gives 2.
    EXPECT_EQ(TextoDe(BuscarXml(raiz, "ide"), "tpEmit"), "1");
    EXPECT_EQ(TextoDe(BuscarXml(raiz, "ide"), "tpTransp"), "1");
    EXPECT_EQ(TextoDe(BuscarXml(raiz, "tot"), "qCTe"), "1");
    EXPECT_EQ(ContarXml(BuscarXml(raiz, "tot"), "qNFe"), 0);
    EXPECT_EQ(ContarXml(raiz, "infCTe"), 1);
    xmlNode* seg = BuscarXml(raiz, "seg");
    // ASSERT, because the lookups below search inside seg and mean nothing without it.
    ASSERT_NE(seg, nullptr);
    // The stored word Tomador becomes code 2, and the CNPJ on the next line loses its punctuation.
    EXPECT_EQ(TextoDe(BuscarXml(seg, "infResp"), "respSeg"), "2");
    EXPECT_EQ(TextoDe(BuscarXml(seg, "infSeg"), "CNPJ"), "61198164000160");
    EXPECT_EQ(ContarXml(seg, "nAver"), 2);
    EXPECT_EQ(TextoDe(BuscarXml(raiz, "infContratante"), "CNPJ"), "34028316000103");
}

TEST_F(DocumentoMDFe, QuatroReboquesVaoTresECargaPropriaTiraSoODonoDoCavalo) {
    // One arg(i) fills both places marked %1: i = 3 gives code 3 and plate REB3A00. PLACA_CAVALO
    // ties the four trailers to the fixture's tractor.
    for (int i = 1; i <= 4; ++i)
        Sql(QStringLiteral("insert into VEICULOS_REBOQUE (CODIGO, PLACA_CAVALO, PLACA, UF, RNTC, RENAVAM, TIPO, CARROCERIA, PESO, TARA) "
                           "values (%1, 'ABC1D23', 'REB%1A00', 'RS', '87654321', '1234567890', 0, 2, 25000, 7000)").arg(i));
    Sql("update MDFE_MASTER set CARGA_PROPRIA = 'S' where CODIGO = 1");
    TDocXml doc = Assinado(QStringLiteral("mdfe-reboques.xml"));
    xmlNode* raiz = RaizXml(doc.get());
    QStringList cInts;
    // Walking the siblings keeps document order, so the list compared below checks the numbering
    // and its sequence together.
    for (xmlNode* f = BuscarXml(raiz, "rodo")->children; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE && NomeXml(f) == QLatin1String("veicReboque")) {
            cInts << TextoDe(f, "cInt");
            EXPECT_EQ(ContarXml(f, "prop"), 1);
        }
    // Numbering goes on from the tractor's 001, and the fourth trailer, which would be 005, is
    // left out.
    EXPECT_EQ(cInts, QStringList({"002", "003", "004"}));
    // Own cargo drops the owner from the tractor only; the loop above found prop in each trailer.
    EXPECT_EQ(ContarXml(BuscarXml(raiz, "veicTracao"), "prop"), 0);
}

TEST_F(DocumentoMDFe, AutXmlUmPorDocumentoECpfCurtoCompletadoA11) {
    Documento(ChaveNFe(1003), 100, Destinatario(QStringLiteral("34028316000103")));   // same CNPJ as recipient 1, unformatted
    // Nine digits are left once the points are removed, and two zeros in front complete the eleven
    // of a CPF: 00123456789.
    Documento(ChaveNFe(1004), 100, Destinatario(QStringLiteral("123.456.789")));      // a CPF that lost its leading zeros
    TDocXml doc = Assinado(QStringLiteral("mdfe-autxml.xml"));
    QStringList docs;
    // An autXML holds either a CNPJ or a CPF, so the text is read from its first child and not by
    // element name.
    for (xmlNode* f = BuscarXml(RaizXml(doc.get()), "infMDFe")->children; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE && NomeXml(f) == QLatin1String("autXML")) docs << TextoXml(f->children);
    // Sorted so that the test fixes which documents appear, not the order they are written in.
    docs.sort();
    EXPECT_EQ(docs, QStringList({"00123456789", "34028316000103"}));
    EXPECT_EQ(NormalizarCNPJCPF(" 34.028.316/0001-03 "), "34028316000103");
    // Empty input stays empty; it isn't padded to eleven zeros.
    EXPECT_EQ(NormalizarCNPJCPF(""), "");
}

TEST_F(DocumentoMDFe, ComplementosSaemNoModalRodoviario) {
    // Stored codes are translated, not copied: category 3 is expected as 06, toll voucher type 1
    // as 01, and payment components 3 and 4 as 04 and 99.
    Sql("update MDFE_MASTER set TIPO = 'TAC', CATEG_COMB_VEIC = 3 where CODIGO = 1");
    Sql("insert into MDFE_CIOT (CODIGO, FK_MDFE_MASTER, CIOT, CNPJCPF) values (GEN_ID(GEN_MDFE_CIOT, 1), 1, '123456789012', "
        "'529.982.247-25')");
    Sql("insert into MDFE_VALE_PEDAGIO (CODIGO, FK_MDFE_MASTER, CNPJ_FORN, CNPJ_PG, N_COMPRA, V_VALE_PED, TP_VALE_PED) values "
        "(GEN_ID(GEN_MDFE_VALE_PEDAGIO, 1), 1, '61198164000160', '11222333000181', '998877', 45.9, 1)");
    // Two seals of different TIPO. Only the one with TIPO 0 may appear as lacRodo, which is why
    // the count below is 1 and not 2.
    Sql("insert into MDFE_LACRES (CODIGO, FK_MDFE_MASTER, TIPO, N_LACRE) values (GEN_ID(GEN_MDFE_LACRES, 1), 1, 0, 'L-100')");
    Sql("insert into MDFE_LACRES (CODIGO, FK_MDFE_MASTER, TIPO, N_LACRE) values (GEN_ID(GEN_MDFE_LACRES, 1), 1, 1, 'U-200')");
    Sql("insert into MDFE_LOTACAO (FK_MDFE_MASTER, ORIG_CEP, DEST_CEP) values (1, 90160093, 95010000)");
    // The contract value of 1500 equals the sum of the two components below, 1400 + 100.
    Sql("insert into MDFE_PAGTO (CODIGO, FK_MDFE_MASTER, X_NOME, CPF_CNPJ, V_CONTRATO, IND_PAG, IND_ALTO_DESEMP, IND_ANTECIPA_ADIANT) "
        "values (1, 1, 'JOAO DA SILVA', '52998224725', 1500, 0, 'N', 'N')");
    Sql("insert into MDFE_PAGTO_COMP (CODIGO, FK_MDFE_PAGTO, TP_COMP, V_COMP, X_COMP) values (1, 1, 3, 1400, 'FRETE')");
    Sql("insert into MDFE_PAGTO_COMP (CODIGO, FK_MDFE_PAGTO, TP_COMP, V_COMP, X_COMP) values (2, 1, 4, 100, 'CARGA E DESCARGA')");
    Sql("insert into MDFE_PAGTO_BANCO (CODIGO, FK_MDFE_PAGTO, PIX) values (1, 1, 'joao@exemplo.com.br')");
    // Inserted with CODIGO 2 before CODIGO 1, so the expected SC, PR can't come from the order of
    // insertion.
    Sql("insert into MDFE_PERCURSO (CODIGO, FK_MDFE_MASTER, UF) values (2, 1, 'PR')");
    Sql("insert into MDFE_PERCURSO (CODIGO, FK_MDFE_MASTER, UF) values (1, 1, 'SC')");
    Sql("update MDFE_MASTER set UF_FIM = 'SP' where CODIGO = 1");
    TDocXml doc = Assinado(QStringLiteral("mdfe-complementos.xml"));
    xmlNode* raiz = RaizXml(doc.get());
    EXPECT_EQ(TextoDe(BuscarXml(raiz, "ide"), "tpTransp"), "2");
    QStringList percurso;
    for (xmlNode* f = BuscarXml(raiz, "ide")->children; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE && NomeXml(f) == QLatin1String("infPercurso")) percurso << TextoDe(f, "UFPer");
    EXPECT_EQ(percurso, QStringList({"SC", "PR"}));   // creation order
    EXPECT_EQ(TextoDe(BuscarXml(raiz, "infCIOT"), "CPF"), "52998224725");   // cleaned of points and hyphen
    EXPECT_EQ(TextoDe(BuscarXml(raiz, "valePed"), "categCombVeic"), "06");
    EXPECT_EQ(TextoDe(BuscarXml(raiz, "disp"), "tpValePed"), "01");
    EXPECT_EQ(ContarXml(raiz, "lacRodo"), 1);
    EXPECT_EQ(TextoDe(BuscarXml(raiz, "lacRodo"), "nLacre"), "L-100");
    EXPECT_EQ(TextoDe(BuscarXml(raiz, "infLocalDescarrega"), "CEP"), "95010000");
    xmlNode* pag = BuscarXml(raiz, "infPag");
    QStringList comps;
    for (xmlNode* f = pag->children; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE && NomeXml(f) == QLatin1String("Comp")) comps << TextoDe(f, "tpComp");
    EXPECT_EQ(comps, QStringList({"04", "99"}));
    EXPECT_EQ(TextoDe(BuscarXml(pag, "infBanc"), "PIX"), "joao@exemplo.com.br");
}

TEST_F(DocumentoMDFe, RecusasDaMontagem) {
    // Each case breaks one thing, names the expected message and restores the fixture's value. If
    // a fixture value changes, the matching undo statement has to change with it.
    struct {
        const char *sql, *desfaz, *mensagem;
    } casos[] = {
        {"update MDFE_MASTER set MODAL = 2", "update MDFE_MASTER set MODAL = 1",
         "Modal nao rodoviario ainda nao implementado - solicite ao suporte"},
        {"update MDFE_MASTER set PLACA = 'ZZZ9Z99'", "update MDFE_MASTER set PLACA = 'ABC1D23'", "Veículo não foi encontrado!"},
        {"update MDFE_MASTER set FK_MOTORISTA = 99", "update MDFE_MASTER set FK_MOTORISTA = 9", "Motorista não foi encontrado!"},
        {"update CTE_DESTINATARIO set ID_CIDADE = null", "update CTE_DESTINATARIO set ID_CIDADE = 4305108", "destinatário não tem cidade"},
        {"update MDFE_DETALHE set FK_DESTINATARIO = null", "update MDFE_DETALHE set FK_DESTINATARIO = 1", "destinatário não tem cidade"},
        {"update EMPRESA set CEP = ''", "update EMPRESA set CEP = '90160093'", "CEP do cadastro da empresa"},
    };
    // The error is captured before the undo, and the check is an EXPECT, so a wrong message
    // doesn't leave the data broken for the next case. Only a fragment of the message is compared.
    for (const auto& c : casos) {
        Sql(QString::fromUtf8(c.sql));
        const QString erro = ErroAoMontar();
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.mensagem))) << c.sql << " -> " << erro.toStdString();
        Sql(QString::fromUtf8(c.desfaz));
    }
    // Shows that the undo statements worked and that the fixture builds when nothing is broken.
    EXPECT_EQ(ErroAoMontar(), "");
}

// Plain TEST, as the function works on two numbers and needs no database. The code must have seven
// digits and begin with the state: 4205407 begins with 42, 420540 is one digit short, and 4314902
// belongs to 43.
TEST(CidadeDaEmpresaMDFe, SoCodigoDeSeteDigitosDoProprioEstado) {
    EXPECT_TRUE(CidadeDaEmpresaValida(42, 4205407));
    EXPECT_FALSE(CidadeDaEmpresaValida(42, 0));
    EXPECT_FALSE(CidadeDaEmpresaValida(42, 420540));
    EXPECT_FALSE(CidadeDaEmpresaValida(42, 4314902));
    // State 0 is no wildcard: even a well-formed city code is refused.
    EXPECT_FALSE(CidadeDaEmpresaValida(0, 4314902));
}
