/*
 * Prepares a migrated database, before each test, with the rows a CT-e depends on, and offers the
 * helpers that tests use to change, read, assemble and verify it. SetUp works in dependency order:
 * parameters first, then the new CT-e, then its items and the configuration read back from the
 * database. Tests alter rows with Sql, call Montar to assemble the document from what is stored
 * then, and check values with Valor. The members con, cte, config and certificado are the state
 * shared by all of this and by derived fixtures.
 */
#pragma once
// A carrier in RS set up to issue road CT-e: its company and fiscal
// parameters, a sender, a recipient, a tractor, and a new CT-e (numbered as
// the console numbers it) carrying two NF-e from Porto Alegre to Caxias do Sul.
#include "fiscal/transport/DmCTe.h"
#include "fiscal/transport/DocumentoCTe.h"
#include "fiscal/transport/NumeracaoCTe.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/Assinatura.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "support/BancoMigrado.h"
#include "../../platform/fiscal/CertificadosDeTeste.h"
#include "../../platform/fiscal/NotasDeTeste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class LojaCTe : public ::testing::Test {
protected:
    void SetUp() override {
        Sql("update or insert into EMPRESA (CODIGO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, ID_CIDADE, CIDADE, "
            "UF, ID_UF, CEP, FONE, CRT) values (1, '11.222.333/0001-81', '0960000019', 'TRANSPORTES TESTE LTDA', 'TRANSTESTE', "
            "'AV IPIRANGA', '1000', 'AZENHA', 4314902, 'PORTO ALEGRE', 'RS', 43, '90160093', '(51) 3333-4444', 3) "
            "matching (CODIGO)");
        Sql("update or insert into CIDADE (CODIGO, DESCRICAO, CODUF, UF) values (4314902, 'PORTO ALEGRE', 43, 'RS') matching (CODIGO)");
        Sql("update or insert into CIDADE (CODIGO, DESCRICAO, CODUF, UF) values (4305108, 'CAXIAS DO SUL', 43, 'RS') matching (CODIGO)");
        Sql("update or insert into CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, ATIVO) values (5353, "
            "'PRESTACAO DE SERVICO DE TRANSPORTE A ESTABELECIMENTO COMERCIAL', 'S', 'S', 'S') matching (CODIGO)");
        Sql("update or insert into VENDAS_PARAMETROS (EMPRESA, AMBIENTE, UF, CTE_SERIE, CTE_NUMERO, VERSAO_CTE, CTE_RNTRC, "
            "TIPO_CONTRIBUINTE_CTE) values (1, 1, 'RS', '1', 1, 2, '12345678', 0) matching (EMPRESA)");
        // The code comes from a generator, yet the CT-e below points at sender 1 and recipient 1.
        // This holds because these are the first rows drawn; another insert before them would
        // shift the codes.
        Sql("insert into CTE_REMETENTE (CODIGO, NOME, ENDERECO, NUMERO, BAIRRO, ID_CIDADE, CIDADE, CEP, UF, PESSOA, CNPJ, IE, "
            "FK_EMPRESA, ATIVO, CONTRIBUINTE) values (GEN_ID(GEN_CTE_REMETENTE_ID, 1), 'INDUSTRIA REMETENTE SA', 'RUA A', '10', 'CENTRO', 4314902, "
            "'PORTO ALEGRE', '90010000', 'RS', 'JURÍDICA', '11.444.777/0001-61', '096/0000019', 1, 1, 'S')");
        Sql("insert into CTE_DESTINATARIO (CODIGO, NOME, ENDERECO, NUMERO, BAIRRO, ID_CIDADE, CIDADE, CEP, UF, PESSOA, CNPJ, IE, "
            "FK_EMPRESA, ATIVO) values (GEN_ID(GEN_CTE_DESTINATARIO_ID, 1), 'COMERCIO DESTINO LTDA', 'RUA B', '', 'CENTRO', 4305108, 'CAXIAS DO SUL', "
            "'95010000', 'RS', 'JURÍDICA', '34.028.316/0001-03', 'ISENTO', 1, 1)");
        Sql("insert into VEICULOS_CAVALO (PLACA, DESCRICAO, UF, RENAVAM, RNTC, TIPO, CARROCERIA, ATIVO, TARA, PESO) values "
            "('ABC1D23', 'SCANIA', 'RS', '12345678901', '87654321', 3, 2, 'S', 8000, 30000)");
        // The company's parameters must be stored by now, because numbering takes the series from
        // them and refuses a company without one.
        cte = TNumeracaoCTe::CriarCTe(*con, 1, QDate::currentDate());
        // The amounts agree with one another: 12% of 1500 gives the 180 of VALOR_ICMS, and
        // VALOR_CARGA is the 12000 plus 13000 of the two items below. Change them together.
        Sql(QStringLiteral("update CTE_MASTER set CFOP = 5353, FKTRANSPORTADOR = 0, FK_REMETENTE = 1, FK_DESTINATARIO = 1, "
                           "FK_VEICULO = 'ABC1D23', CODMUNINI = 4314902, MUNICIPIOINI = 'PORTO ALEGRE', UFINI = 'RS', "
                           "CODMUNFIM = 4305108, MINICIPIOFIM = 'CAXIAS DO SUL', UFFIM = 'RS', CST_ICMS = '00', "
                           "BASE_ICMS = 1500, ALIQUOTA_ICMS = 12, VALOR_ICMS = 180, VALOR_SERVICO = 1500, RECEBIDO = 1500, "
                           "VALOR_CARGA = 25000, QTD = 1250.5, METRAGEM = '1', OBS_CONTRIBUINTE = 'Entrega no horario "
                           "comercial' where CODIGO = %1").arg(cte.Codigo));
        // Items need cte.Codigo as their master, so they come after CriarCTe.
        Item(1001, ChaveNFe(1001), "CAIXAS DE PAPELAO", 12000);
        Item(1002, ChaveNFe(1002), "BOBINAS", 13000);
        config = TdmCTe::ConfiguraCTe(*con, 1, TModeloCTe::moCTe);
        config.PathSchemas = NotasDeTeste::PastaEsquemas();
        certificado = TCertificadoA1::DeBytes(
            CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "TRANSPORTES TESTE LTDA", "pfx"), "pfx");
    }
    void Sql(const QString& sql) { TConsulta(*con, sql).Executar(); }
    QString Valor(const QString& sql) {
        // No row and a null column both give a null string, so a test cannot tell them apart here.
        // Trimming removes the blanks that pad CHAR columns.
        TConsulta q(*con, sql);
        q.Abrir();
        return q.Vazia() || q.Campo(0).EhNulo() ? QString() : q.Campo(0).ComoTexto().trimmed();
    }
    // Builds a 44-digit NF-e key: 25 fixed digits (the sender's CNPJ among them), the number
    // padded to nine, nine more fixed digits, then the check digit computed over those 43. For
    // 1001 the padded part is 000001001, at offset 25, where LojaMDFe reads it back.
    static QString ChaveNFe(int numero) {
        const QString semDv = QStringLiteral("4326121144477700016155001") + QString::number(numero).rightJustified(9, '0') +
                              QStringLiteral("100000001");
        return semDv + QString::number(ChaveAcesso::Digito(semDv));
    }
    // The quantity is fixed at 1, so the same %5 serves as price and total. The text goes straight
    // into the SQL, so descricao must not contain an apostrophe.
    void Item(int numero, const QString& chave, const QString& descricao, int total) {
        Sql(QStringLiteral("insert into CTE_DETALHE (CODIGO, FK_CTE_MASTER, NUMERO, DESCRICAO, CHAVE, UNIDADE, QTD, PRECO, TOTAL) "
                           "values (GEN_ID(GEN_CTE_DETALHE_ID, 1), %1, %2, '%3', '%4', 'KG', 1, %5, %5)")
                .arg(cte.Codigo).arg(numero).arg(descricao, chave).arg(total));
    }
    // Reads the CT-e again on each call, so changes made through Sql show up; config is the copy
    // held in the fixture and must be changed there.
    TCTeMontado Montar(TOpcoesCTe o = {}) { return MontarCTe(CarregarDadosCTe(*con, cte.Codigo), config, o); }
    // The CT-e kept for outside checking: <build>/artefatos/cte/<nome>.
    static QString Artefato(const QString& nome) {
        const QString pasta = QStringLiteral(ARERAV_ARTEFATOS_DIR "/cte");
        QDir().mkpath(pasta);
        return pasta + '/' + nome;
    }

    // xmlsec1 itself verifies the signed file (element of the CT-e namespace).
    static bool Xmlsec1Confere(const QString& arquivo, const QString& elemento) {
        QProcess p;
        p.start("xmlsec1", {"--verify", "--insecure", "--id-attr:Id", "http://www.portalfiscal.inf.br/cte:" + elemento, arquivo});
        p.waitForFinished(30000);
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    // Declared before con, whose initializer uses it; destruction runs in reverse, so the
    // connection goes before the database.
    TBancoMigrado banco;
    std::unique_ptr<TConexao> con = banco.Conectar();
    TCTeNovo cte;
    TConfiguracaoCTe config;
    std::shared_ptr<TCertificadoA1> certificado;
};
}  // namespace
