// Documents brought into an open manifest: a CT-e of the company by its
// number (the refusals of an ambiguous, an OS, an FS-DA or an unauthorised
// number), and CT-e and NF-e XML with their recipient, weight and value.
#include "LojaMDFe.h"

#include "fiscal/transport/mdfe/ImportacaoMDFe.h"

namespace {
class ImportacaoMDFe : public LojaMDFe {
protected:
    void SetUp() override {
        LojaMDFe::SetUp();
        Sql("delete from MDFE_DETALHE");
    }
    static QString Chave(const QString& cUF, const QString& modelo, int serie, int numero, char tpEmis) {
        const QString semDv = cUF + QStringLiteral("2612") + QStringLiteral("11222333000181") +
                              modelo + QStringLiteral("%1").arg(serie, 3, 10, QLatin1Char('0')) +
                              QStringLiteral("%1").arg(numero, 9, 10, QLatin1Char('0')) + QLatin1Char(tpEmis) + QStringLiteral("10000004");
        return semDv + QString::number(ChaveAcesso::Digito(semDv));
    }
    void CTe(int codigo, int numero, int serie, const char* situacao, const QString& chave, int modelo = 57) {
        Sql(QStringLiteral("insert into CTE_MASTER (CODIGO, FKEMPRESA, NUMERO, MODELO, SERIE, SITUACAO, CHAVE, FK_DESTINATARIO, VALOR_CARGA, "
                           "METRAGEM, QTD) values (%1 + 100, 1, %2, %3, %4, '%5', '%6', 1, 25000, '2', 2.5)")
                .arg(codigo).arg(numero).arg(modelo).arg(serie).arg(QLatin1String(situacao), chave));
    }
};
}  // namespace

TEST_F(ImportacaoMDFe, CTePeloNumeroRecusasEAceito) {
    CTe(1, 41, 1, "T", Chave("43", "57", 1, 41, '1'));
    CTe(2, 41, 2, "T", Chave("43", "57", 2, 41, '1'));
    CTe(3, 50, 1, "T", Chave("43", "67", 1, 50, '1'), 67);
    CTe(4, 51, 1, "T", Chave("43", "57", 1, 51, '5'));
    CTe(5, 52, 1, "A", {});
    CTe(6, 53, 1, "T", Chave("43", "57", 1, 53, '1'));
    struct {
        int numero;
        const char* trecho;
    } casos[] = {{41, "(séries 1, 2)"}, {50, "CT-e OS (modelo 67)"}, {51, "contingência FS-DA"},
                 {52, "situação: ABERTA"}, {99, "Não há CT-e com o número 99"}, {0, "Informe o número"}};
    for (const auto& c : casos) {
        const TImportacaoMDFe r = ImportarCTePorNumero(*con, 1, 1, c.numero, 7);
        EXPECT_FALSE(r.Importado) << c.numero;
        EXPECT_TRUE(r.Mensagem.contains(QString::fromUtf8(c.trecho))) << c.numero << ": " << r.Mensagem.toStdString();
    }
    EXPECT_EQ(Valor("select count(*) from MDFE_DETALHE"), "0");
    const TImportacaoMDFe r = ImportarCTePorNumero(*con, 1, 1, 53, 7);
    EXPECT_TRUE(r.Importado) << r.Mensagem.toStdString();
    EXPECT_EQ(Valor("select TIPO_MDFE || '|' || QTD_CTE || '|' || VALOR_CARGA || '|' || QTD_CARGA from MDFE_MASTER where CODIGO = 1"),
              "CTE|1|25000.00|2500.000");   // 2.5 t in kg
    EXPECT_EQ(ImportarCTePorNumero(*con, 1, 1, 53, 7).Mensagem, "Esta chave já está no manifesto.");
    EXPECT_EQ(Valor("select count(*) from MDFE_DETALHE"), "1");
}

TEST_F(ImportacaoMDFe, XmlDeCTeTomaOPesoBrutoEmKgEXmlDeNFeSomaOsVolumes) {
    const QString chaveCTe = Chave("43", "57", 1, 77, '1');
    const QByteArray cte = "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\"><CTe><infCte Id=\"CTe" + chaveCTe.toLatin1() +
                           "\"><ide><mod>57</mod><nCT>77</nCT><tpEmis>1</tpEmis></ide><dest><CNPJ>61198164000160</CNPJ><xNome>NOVO "
                           "DESTINO SA</xNome><IE>ISENTO</IE><enderDest><xLgr>RUA C</xLgr><nro>5</nro><xBairro>CENTRO</xBairro><cMun>4305108"
                           "</cMun><xMun>CAXIAS DO SUL</xMun><CEP>95010000</CEP><UF>RS</UF></enderDest></dest><infCTeNorm><infCarga>"
                           "<infQ><cUnid>02</cUnid><tpMed>PESO BRUTO</tpMed><qCarga>2.0000</qCarga></infQ><infQ><cUnid>01</cUnid><tpMed>PESO "
                           "BRUTO</tpMed><qCarga>1900.0000</qCarga></infQ></infCarga></infCTeNorm></infCte></CTe><protCTe><infProt><cStat>100"
                           "</cStat></infProt></protCTe></cteProc>";
    TImportacaoMDFe r = ImportarXmlNoMDFe(*con, 1, cte, 7);
    ASSERT_TRUE(r.Importado) << r.Mensagem.toStdString();
    EXPECT_EQ(Valor(QStringLiteral("select i.PESO || '|' || d.NOME || '|' || d.PESSOA from MDFE_DETALHE i join CTE_DESTINATARIO d on "
                                   "d.CODIGO = i.FK_DESTINATARIO where i.CHAVE = '%1'").arg(chaveCTe)),
              "1900.000|NOVO DESTINO SA|JURÍDICA");
    QByteArray semProtocolo = cte;
    semProtocolo.replace("<cStat>100", "<cStat>217").replace(chaveCTe.toLatin1(), Chave("43", "57", 1, 78, '1').toLatin1());
    EXPECT_TRUE(ImportarXmlNoMDFe(*con, 1, semProtocolo, 7).Mensagem.contains("não traz a autorização"));

    Sql("delete from MDFE_DETALHE");
    const QString chaveNFe = ChaveNFe(3001);
    const QByteArray nfe = "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe Id=\"NFe" + chaveNFe.toLatin1() +
                           "\"><ide><nNF>3001</nNF></ide><dest><CPF>52998224725</CPF><xNome>MARIA</xNome><enderDest><cMun>4305108</cMun>"
                           "<xMun>CAXIAS DO SUL</xMun><UF>RS</UF></enderDest></dest><total><ICMSTot><vNF>850.40</vNF></ICMSTot></total>"
                           "<transp><vol><pesoB>10.000</pesoB></vol><vol><pesoB>20.000</pesoB></vol><vol><pesoB>0.000</pesoB></vol>"
                           "</transp></infNFe></NFe></nfeProc>";
    r = ImportarXmlNoMDFe(*con, 1, nfe, 7);
    ASSERT_TRUE(r.Importado) << r.Mensagem.toStdString();
    EXPECT_EQ(Valor("select TIPO_MDFE || '|' || QTD_CTE || '|' || VALOR_CARGA || '|' || QTD_CARGA || '|' || UF_FIM || '|' || ID_DESTINO "
                    "from MDFE_MASTER where CODIGO = 1"), "NFE|1|850.40|30.000|RS|4305108");
    EXPECT_EQ(Valor("select PESSOA from CTE_DESTINATARIO where CNPJ = '52998224725'"), "FÍSICA");
    EXPECT_EQ(ImportarXmlNoMDFe(*con, 1, nfe, 7).Mensagem, "Esta chave já está no manifesto.");
    EXPECT_EQ(ImportarXmlNoMDFe(*con, 1, "<!DOCTYPE x [<!ENTITY a 'b'>]><x>&a;</x>", 7).Mensagem, "Arquivo Inválido!");
}

TEST_F(ImportacaoMDFe, NFePeloNumeroTrazClienteValorPesoETransportador) {
    Sql("insert into PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, UF, CEP, "
        "DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO) values (1, 900, 'JURÍDICA', '61.198.164/0001-60', 'ISENTO', "
        "'MERCADO CLIENTE LTDA', 'MERCADO', 'RUA D', '9', 'CENTRO', 4305108, 'CAXIAS DO SUL', 'RS', '95010000', CURRENT_DATE, "
        "'S', 'N', 'N', 'N', 'N', 'N', 'S')");
    const QString chave = Chave("43", "55", 1, 321, '1');
    // The same number twice: one never sent (no key), one authorised; another company's is not looked at.
    Sql("insert into NFE_MASTER (CODIGO, NUMERO, SERIE, MODELO, SITUACAO, FKEMPRESA, ID_CLIENTE, ID_TRANSPORTADOR, TOTAL, PESOB) values "
        "(9001, 321, 2, '55', 'A', 1, 900, 5, 10, 1)");
    Sql(QStringLiteral("insert into NFE_MASTER (CODIGO, NUMERO, SERIE, MODELO, SITUACAO, FKEMPRESA, CHAVE, ID_CLIENTE, ID_TRANSPORTADOR, "
                       "TOTAL, PESOB) values (9000, 321, 1, '55', 'T', 1, '%1', 900, 5, 4500.75, 1900)").arg(chave));
    Sql("insert into NFE_MASTER (CODIGO, NUMERO, SERIE, MODELO, SITUACAO, FKEMPRESA, ID_CLIENTE, TOTAL) values "
        "(9002, 322, 1, '55', 'A', 1, 900, 10)");
    EXPECT_EQ(ImportarNFePorNumero(*con, 1, 2, 321, 7).Mensagem, QString::fromUtf8("Nota não foi encontrada!"));
    EXPECT_TRUE(ImportarNFePorNumero(*con, 1, 1, 322, 7).Mensagem.contains(QString::fromUtf8("não tem a chave de acesso")));
    EXPECT_EQ(ImportarNFePorNumero(*con, 1, 1, -5, 7).Mensagem, QString::fromUtf8("Informe o número da NF-e."));
    EXPECT_EQ(Valor("select count(*) from MDFE_DETALHE"), "0");
    const TImportacaoMDFe r = ImportarNFePorNumero(*con, 1, 1, 321, 7);
    ASSERT_TRUE(r.Importado) << r.Mensagem.toStdString();
    EXPECT_EQ(Valor("select d.CHAVE || '|' || d.VALOR || '|' || d.PESO || '|' || t.CNPJ from MDFE_DETALHE d join CTE_DESTINATARIO t "
                    "on t.CODIGO = d.FK_DESTINATARIO").toStdString(),
              (chave + "|4500.75|1900.000|61198164000160").toStdString());
    EXPECT_EQ(Valor("select TIPO_MDFE || '|' || QTD_CTE || '|' || FK_TRANSPORTADOR || '|' || UF_FIM from MDFE_MASTER where CODIGO = 1"),
              "NFE|1|5|RS");
    // A key already in the manifest is refused.
    EXPECT_EQ(ImportarNFePorNumero(*con, 1, 1, 321, 7).Mensagem, QString::fromUtf8("Esta chave já está no manifesto."));
    EXPECT_EQ(Valor("select count(*) from MDFE_DETALHE"), "1");
}
