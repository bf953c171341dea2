#pragma once
// Where suppliers' invoice files (purchase NF-e XML) are kept:
// <base>/<issuer's tax id>/20<yymm>/<key>-entNFe.xml, the base being the
// company's VENDAS_PARAMETROS.PATHXMLENTRADA or "Xml_Compra" in the program folder
// (a relative PATHXMLENTRADA is taken inside the program folder too).
#include <QString>

class TConexao;

// The path for an access key (cleaned with SoCaracteresDaChave), creating its
// folder; empty when the cleaned key does not have 44 characters or the folder
// cannot be created.
QString CaminhoXmlDeCompra(TConexao& c, int idEmpresa, const QString& chave);

// Writes the XML as UTF-8 with a byte-order mark, every line ended by CR LF
// (the last too), and gives its path; empty when the text is blank, the key
// invalid or the write fails. The file is replaced whole either way; with
// `esperarODisco` false it is not waited onto the disk, for a writer whose
// own committed row already holds the same XML (the folder import).
QString GravarXmlDeCompra(TConexao& c, int idEmpresa, const QString& xml, const QString& chave, bool esperarODisco = true);
