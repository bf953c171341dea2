/*
 * Extends the CT-e shop with one manifest, code 1, that Documento fills and Montar assembles from
 * the database. Tests usually change rows through the inherited Sql, or add recipients and
 * documents, then call Montar or ErroAoMontar. ContarXml counts elements in an XML tree.
 */
#pragma once
// The carrier of LojaCTe issuing a road MDF-e: its own carrier row with a
// driver, the tractor ABC1D23, and an open manifest (series 3, number 8)
// from Porto Alegre to Caxias do Sul carrying two NF-e of the recipient.
#include "LojaCTe.h"

#include "fiscal/transport/mdfe/DocumentoMDFe.h"
#include "platform/fiscal/Xml.h"

#include <libxml/tree.h>

namespace {
class LojaMDFe : public LojaCTe {
protected:
    void SetUp() override {
        // Must run first: it creates the parameters row that the next statement updates, and an
        // update without a matching row would silently change nothing.
        LojaCTe::SetUp();
        Sql("update VENDAS_PARAMETROS set MDFE_SERIE = 1 where EMPRESA = 1");
        Sql("insert into TRANSPORTADORA (CODIGO, EMPRESA, PESSOA, CNPJ, IE, NOME, UF, ATIVO) values (5, 1, 'JURÍDICA', "
            "'11.222.333/0001-81', '0960000019', 'TRANSPORTES TESTE LTDA', 'RS', 'S')");
        Sql("insert into TRANSPORTADORA_MOTORISTA (CODIGO, FK_TRANSPORTADORA, NOME, CNH, CPF) values (9, 5, 'JOAO DA SILVA', "
            "'12345678900', '52998224725')");
        // The totals are literals that match the two documents added below: QTD_CTE 2 and
        // VALOR_CARGA 12000 + 13000 = 25000. Documento does not touch them, so a test that adds a
        // document leaves them as they are.
        Sql("insert into MDFE_MASTER (CODIGO, FK_EMPRESA, SERIE, NUMERO_MDFE, DATA, SITUACAO, TIPO_MDFE, TIPO, MODAL, FK_TRANSPORTADOR, "
            "FK_MOTORISTA, PLACA, CARGA_PROPRIA, UF_INICIO, UF_FIM, ID_ORIGEM, ID_DESTINO, ID_MUNICIPIO, QTD_CTE, VALOR_CARGA, "
            "QTD_CARGA, UNIDADE_CARGA, TIPO_CARGA, PRODUTO_PREDOMINANTE, IND_CANAL_VERDE, IND_CARREGA_POSTERIOR) values (1, 1, 3, 8, "
            "current_date, 'A', 'NFE', 'NENHUM', 1, 5, 9, 'ABC1D23', 'N', 'RS', 'RS', 4314902, 4305108, '4305108', 2, 25000, "
            "1250.5, '1', 4, 'PAPELAO E BOBINAS', 'N', 'N')");
        Documento(ChaveNFe(1001), 12000);
        Documento(ChaveNFe(1002), 13000);
    }
    // The number is cut from the key, not passed in: nine digits from offset 25, so 000001001
    // becomes 1001. A key of another length or layout would store a wrong number.
    void Documento(const QString& chave, int valor, int destinatario = 1) {
        Sql(QStringLiteral("insert into MDFE_DETALHE (CODIGO, FK_MDFE_MASTER, CHAVE, NUMERO, FK_DESTINATARIO, VALOR, PESO, FK_EMPRESA) "
                           "values ((select coalesce(max(CODIGO), 0) + 1 from MDFE_DETALHE), 1, '%1', %2, %3, %4, 100, 1)")
                .arg(chave).arg(chave.mid(25, 9).toInt()).arg(destinatario).arg(valor));
    }
    // Passing the text "null" as cidade stores SQL null for both the city code and its name. The
    // highest code is the new row's, because the generator only climbs and the test is the sole
    // writer.
    int Destinatario(const QString& cnpj, const QString& cidade = QStringLiteral("4305108")) {
        Sql(QStringLiteral("insert into CTE_DESTINATARIO (CODIGO, NOME, ID_CIDADE, CIDADE, UF, CNPJ, FK_EMPRESA, ATIVO) values "
                           "(GEN_ID(GEN_CTE_DESTINATARIO_ID, 1), 'OUTRO DESTINO', %1, %2, 'RS', '%3', 1, 1)")
                .arg(cidade, cidade == QLatin1String("null") ? QStringLiteral("null") : QStringLiteral("'CAXIAS DO SUL'"), cnpj));
        return Valor("select max(CODIGO) from CTE_DESTINATARIO").toInt();
    }
    TMDFeMontado Montar(TOpcoesMDFe o = {}) { return MontarMDFe(*con, 1, o); }
    // An empty result means the manifest was assembled. Exceptions of types other than Excecao
    // pass through and fail the test.
    QString ErroAoMontar() {
        try {
            Montar();
        } catch (const Excecao& e) {
            return e.Mensagem();
        }
        return {};
    }
    // The manifest kept for outside checking: <build>/artefatos/mdfe/<nome>.
    static QString ArtefatoMDFe(const QString& nome) {
        const QString pasta = QStringLiteral(ARERAV_ARTEFATOS_DIR "/mdfe");
        QDir().mkpath(pasta);
        return pasta + '/' + nome;
    }
    static bool Xmlsec1ConfereMDFe(const QString& arquivo, const QString& elemento) {
        QProcess p;
        p.start("xmlsec1", {"--verify", "--insecure", "--id-attr:Id", "http://www.portalfiscal.inf.br/mdfe:" + elemento, arquivo});
        p.waitForFinished(30000);
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
};

// Counts descendants at any depth but not the node itself, and gives 0 for a null node. With a
// root holding one "b" that holds another "b", the result is 2.
inline int ContarXml(xmlNode* no, const char* nome) {
    int n = 0;
    for (xmlNode* f = no ? no->children : nullptr; f; f = f->next)
        if (f->type == XML_ELEMENT_NODE) n += (NomeXml(f) == QLatin1String(nome)) + ContarXml(f, nome);
    return n;
}
}  // namespace
