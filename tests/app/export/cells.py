# Prints every cell of an XML Spreadsheet 2003 workbook, one line each:
# sheet, row, column, type, style, formula, data, merge across, merge down,
# separated by tabs, as python3's own XML parser reads them.
import sys
import xml.etree.ElementTree as ET

SS = '{urn:schemas-microsoft-com:office:spreadsheet}'
root = ET.parse(sys.argv[1]).getroot()
out = []
for sheet in root.iter(SS + 'Worksheet'):
    for row in sheet.iter(SS + 'Row'):
        for cell in row.iter(SS + 'Cell'):
            data = cell.find(SS + 'Data')
            out.append('\t'.join([sheet.get(SS + 'Name'), row.get(SS + 'Index'), cell.get(SS + 'Index'),
                                  data.get(SS + 'Type'), cell.get(SS + 'StyleID') or '',
                                  cell.get(SS + 'Formula') or '', data.text or '',
                                  cell.get(SS + 'MergeAcross') or '', cell.get(SS + 'MergeDown') or '']))
sys.stdout.buffer.write(('\n'.join(out) + '\n').encode('utf-8'))
